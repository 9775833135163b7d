/*
 * Checks how animator states turn into procedural motion: first the guess from a state's name to a
 * style, which needs no scene, then the poses a model takes as time passes. The scene tests load a
 * small template from a temporary folder, start a state on its Animator, step the world at 60
 * steps a second and read the model's local position and rotation. The resource root and cache are
 * shared by the whole process, so the fixture points them at its own folder and puts them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/ProceduralMotion.h"

using namespace Engine;
using Style = ProceduralMotion::Style;

namespace {

// Names that differ only in the case of their first letter must give the same style, and a name
// with no guess, such as "open", gives None.
TEST(ProceduralMotion, StateNamesOfTheGameMapToStyles) {
    const std::pair<const char*, Style> cases[] = {
        {"Idle", Style::Idle},        {"idle", Style::Idle},        {"Run", Style::Run},
        {"Walk", Style::Walk},        {"Die", Style::Lie},          {"Lie", Style::Lie},
        {"SlideDown", Style::Lie},    {"GetUp", Style::GetUp},      {"Climb", Style::Hop},
        {"Attack", Style::Lunge},     {"shoot", Style::Lunge},      {"GetDizziness", Style::Spin},
        {"Dizzy", Style::Spin},       {"GetDamage", Style::Flinch}, {"Win", Style::Cheer},
        {"ShowOff", Style::Cheer},    {"FailAngry", Style::Stomp},  {"CureLoop", Style::Bow},
        {"Change", Style::Transform}, {"open", Style::None},
    };
    for (const auto& [name, style] : cases)
        EXPECT_EQ(ProceduralMotion::GuessStyle(name), style) << name;
}

class MotionScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The template names its components by type, so they must be registered before Instantiate
        // builds them.
        RegisterEngineComponents();
        // The model rests at y = 0.1, not 0, so the tests can tell a motion added to the rest
        // position from one that replaces it. The state lengths here set the timings the tests
        // use.
        TestSupport::WriteFile(assets.path() / "templates/Toy.json", R"({
          "name": "Toy",
          "children": [ { "name": "Model", "position": [0, 0.1, 0],
            "components": [
              { "type": "Animator", "default": "Idle", "states": [
                  { "name": "Idle" }, { "name": "Run", "length": 0.8 },
                  { "name": "Die", "length": 1, "loop": false },
                  { "name": "Climb", "length": 1 }, { "name": "GetDizziness", "length": 2 },
                  { "name": "Attack", "length": 0.5, "loop": false }, { "name": "open" } ] },
              { "type": "ProceduralMotion", "bob": 0.2,
                "limbs": { "leftArm": "ArmL", "rightArm": "ArmR" },
                "styles": { "open": "Hop" } } ],
            "children": [ { "name": "ArmL" }, { "name": "ArmR" } ] } ] })");
        Resources::SetRoot(assets.path());
        // Clears what was cached under the old root, so that "templates/Toy" is read from this
        // test's folder.
        Resources::ClearCache();
        toy = Instantiate("templates/Toy");
        ASSERT_NE(toy, nullptr);
        model = &toy->transform().Find("Model")->gameObject();
        anim = model->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(model->GetComponent<ProceduralMotion>(), nullptr);
    }
    void TearDown() override {
        Resources::SetRoot(TOVU_TEST_ASSETS_DIR);
        Resources::ClearCache();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest step, so float error cannot drop one: 0.05 s is 3 steps
        // and 0.5 s is 30.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            w.Step(1.0f / 60);
    }
    // The model's own up axis in its parent's space: (0, 1, 0) when upright, (0, 0, -1) when flat
    // on its back.
    Vector3 up() const { return model->transform().localRotation() * Vec3::up; }

    TestSupport::TempDir assets;
    World w;
    GameObject* toy = nullptr;
    GameObject* model = nullptr;
    Animator* anim = nullptr;
};

TEST_F(MotionScene, DownedModelLiesOnItsBackAndStays) {
    anim->Play("Die");
    // The state lasts 1 s and does not loop, so at 1.5 s the pose has to be held past its end.
    Run(1.5f);
    EXPECT_NEAR(up().z, -1, 1e-3f);  // the head points backwards along the ground
    EXPECT_NEAR(model->transform().localPosition().y, 0.1f + 0.25f, 1e-3f);
    anim->Play("Idle");
    Run(0.05f);
    EXPECT_GT(up().y, 0.99f);  // upright again, back at rest height give or take a breath
    EXPECT_NEAR(model->transform().localPosition().y, 0.1f, 1e-3f);
}

TEST_F(MotionScene, RunBobsWithinItsHeightAndLeansForwardSwingingTheArms) {
    anim->Play("Run");
    // Starting values outside any expected height, so the first step replaces both.
    float lo = 10, hi = -10;
    float armL = 0, armR = 0;
    // Sixty steps are one second, more than the 0.8 s run cycle, so a whole bounce is seen.
    for (int i = 0; i < 60; ++i) {
        w.Step(1.0f / 60);
        float y = model->transform().localPosition().y - 0.1f;
        lo = std::min(lo, y);
        hi = std::max(hi, y);
        Vector3 l = model->transform().Find("ArmL")->localRotation() * Vec3::down;
        Vector3 r = model->transform().Find("ArmR")->localRotation() * Vec3::down;
        // Keeps both arms from the moment the left one is furthest out; a negative product then
        // means they are on opposite sides.
        if (std::fabs(l.z) > std::fabs(armL)) {
            armL = l.z;
            armR = r.z;
        }
        EXPECT_GT(up().z, 0.1f);  // leaning into the run
    }
    EXPECT_GE(lo, -1e-4f);
    EXPECT_LE(hi, 0.2f + 1e-4f);
    EXPECT_GT(hi, 0.18f);  // reaches the top of the bounce within a second
    EXPECT_GT(std::fabs(armL), 0.3f);
    EXPECT_LT(armL * armR, 0);  // arms swing opposite ways
}

TEST_F(MotionScene, ClimbHopsAttackLungesDizzySpinsAndTablesOverrideGuesses) {
    anim->Play("Climb");
    Run(0.5f);  // the top of the hop is half way through the cycle
    EXPECT_NEAR(model->transform().localPosition().y - 0.1f, 0.6f, 0.02f);

    anim->Play("Attack");
    Run(0.25f);  // furthest out half way through
    EXPECT_NEAR(model->transform().localPosition().z, 0.45f, 0.02f);
    // 0.75 s in total, past the 0.5 s attack, so the lunge must have returned to its start.
    Run(0.5f);
    EXPECT_NEAR(model->transform().localPosition().z, 0, 0.01f);

    anim->Play("GetDizziness");
    Vector3 f0 = model->transform().localRotation() * Vec3::forward;
    Run(1.0f / 6);  // 540 degrees a second: 90 degrees
    Vector3 f1 = model->transform().localRotation() * Vec3::forward;
    // One step turns 540 / 60 = 9 degrees, so a tolerance of 6 catches a spin that is a single
    // step off. Flattening leaves out any tipping of the model.
    EXPECT_NEAR(Vec3::Angle(Vec3::Flat(f0), Vec3::Flat(f1)), 90, 6);

    anim->Play("open");  // "Hop" by the template's table, not None
    Run(0.5f);
    EXPECT_GT(model->transform().localPosition().y - 0.1f, 0.5f);
}

TEST_F(MotionScene, CrossFadeBlendsTheTwoMotions) {
    anim->Play("Die");
    Run(1.0f);
    anim->CrossFade("Idle", 1.0f);
    Run(0.5f);
    // Half way: about half of the 90 degrees of lying remain.
    float tilt = Vec3::Angle(up(), Vec3::up);
    EXPECT_NEAR(tilt, 45, 8);
    // 1.1 s after the fade began, so only the idle pose and its slight sway remain.
    Run(0.6f);
    EXPECT_LT(Vec3::Angle(up(), Vec3::up), 4);
}

}  // namespace
