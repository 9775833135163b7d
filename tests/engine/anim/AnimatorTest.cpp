/*
 * Drives an Animator built from JSON through cross-fades, one-shot states, triggers and malformed
 * definitions. Each test puts the animator on an object in its own World and moves time with
 * World::Step, a frame at a time, or with Advance, by an exact amount. The results are read back
 * through the state name, the normalized time and the pose. Expected numbers build on the time
 * left over from earlier calls, so adding or moving a step shifts the checks after it.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60;

Animator& MakeAnimator(World& w, const char* json) {
    auto& go = w.CreateObject("Model");
    auto anim = std::make_unique<Animator>();
    Json j = Json::parse(json);
    FieldReader r(j, "test.json/Model/Animator");
    // The states are loaded before the component joins the object, which then owns it; the
    // returned reference is good while the world lives.
    anim->Load(r);
    return static_cast<Animator&>(go.AddComponent(std::move(anim)));
}

const char* kCharacter = R"({
  "default": "Idle",
  "states": [
    { "name": "Run", "length": 0.5 },
    { "name": "Idle", "length": 2 },
    { "name": "Attack", "length": 0.6, "loop": false, "next": "Idle" },
    { "name": "Die", "length": 1, "loop": false },
    { "name": "ShakeHand", "length": 1, "loop": false, "next": "Idle" }
  ] })";

}  // namespace

TEST(Animator, CrossFadeReportsTheNewStateAndBlendsOutTheOld) {
    World w;
    Animator& a = MakeAnimator(w, kCharacter);
    EXPECT_EQ(a.currentStateName(), "Idle");
    for (int i = 0; i < 30; ++i)
        w.Step(kFrame);
    // 30 frames of 1/60 s make 0.5 s, a quarter of Idle's 2 s.
    EXPECT_NEAR(a.normalizedTime(), 0.25f, 1e-3f);

    a.CrossFade("Run", 0.2f);
    EXPECT_EQ(a.currentStateName(), "Run");
    AnimPose p = a.pose();
    EXPECT_EQ(p.state, "Run");
    EXPECT_EQ(p.previousState, "Idle");
    // No time has passed since the cross-fade, so the old state still has full weight.
    EXPECT_FLOAT_EQ(p.previousWeight, 1);
    EXPECT_FLOAT_EQ(p.normalizedTime, 0);

    a.Advance(0.1f);
    p = a.pose();
    // 0.1 s into a 0.2 s fade leaves half the weight.
    EXPECT_NEAR(p.previousWeight, 0.5f, 1e-4f);
    EXPECT_NEAR(p.previousNormalizedTime, (0.5f + 0.1f) / 2, 1e-3f);  // the old state runs on
    a.Advance(0.15f);
    p = a.pose();
    // 0.1 + 0.15 = 0.25 s is past the 0.2 s fade, so the old state is dropped.
    EXPECT_TRUE(p.previousState.empty());
    EXPECT_FALSE(a.isInTransition());
    // A looping state keeps counting past one.
    a.Advance(0.5f);
    // Run has had 0.1 + 0.15 + 0.5 = 0.75 s, one and a half times its 0.5 s.
    EXPECT_NEAR(a.normalizedTime(), 1.5f, 1e-3f);
    // Asking again for the running loop does not restart it.
    a.CrossFade("Run", 0.05f);
    EXPECT_NEAR(a.normalizedTime(), 1.5f, 1e-3f);
    EXPECT_FALSE(a.isInTransition());
}

TEST(Animator, NonLoopingStatesHoldOrGoOnAndRestartWhenAskedAgain) {
    World w;
    Animator& a = MakeAnimator(w, kCharacter);
    a.Play("Die");
    a.Advance(3);
    EXPECT_EQ(a.currentStateName(), "Die");
    EXPECT_FLOAT_EQ(a.normalizedTime(), 1);  // lying still

    a.CrossFade("Attack", 0.05f);
    a.Advance(0.5f);
    EXPECT_EQ(a.currentStateName(), "Attack");
    a.CrossFade("Attack", 0.05f);  // a second attack starts over
    EXPECT_FLOAT_EQ(a.normalizedTime(), 0);
    a.Advance(0.7f);
    EXPECT_EQ(a.currentStateName(), "Idle");
    // Attack restarted at zero and lasts 0.6 s, so 0.1 s of the 0.7 s carries over into Idle,
    // which is still blending from it.
    EXPECT_NEAR(a.pose().time, 0.1f, 1e-4f);
    EXPECT_EQ(a.pose().previousState, "Attack");
}

TEST(Animator, TriggersFireTheirStateAndUnknownNamesChangeNothing) {
    World w;
    Animator& a = MakeAnimator(w, kCharacter);
    a.SetTrigger("ShakeHand");
    EXPECT_EQ(a.currentStateName(), "ShakeHand");
    // Entering the state uses the trigger up.
    EXPECT_FALSE(a.IsTriggerSet("ShakeHand"));
    a.Advance(1.2f);
    EXPECT_EQ(a.currentStateName(), "Idle");

    a.SetTrigger("Wave");  // no such state: kept for whoever asks
    EXPECT_TRUE(a.IsTriggerSet("Wave"));
    a.ResetTrigger("Wave");
    EXPECT_FALSE(a.IsTriggerSet("Wave"));
    a.Play("Fly");
    a.CrossFade("Fly", 0.1f);
    EXPECT_EQ(a.currentStateName(), "Idle");

    // Playback speed scales time; a stopped animator stands still.
    a.speed = 2;
    a.Advance(0.5f);
    // ShakeHand overran its 1 s by 0.2 s, which went to Idle; 0.5 s at speed 2 adds another 1.0 s.
    EXPECT_NEAR(a.pose().time, 1.0f + 0.2f, 1e-3f);
    a.speed = 0;
    a.Advance(1);
    EXPECT_NEAR(a.pose().time, 1.2f, 1e-3f);
}

TEST(Animator, BadStateDefinitionsAreSkippedOrMended) {
    World w;
    Animator& a = MakeAnimator(w, R"({
      "default": "Nope",
      "states": [
        { "name": "Idle", "length": -1 },
        { "name": "Idle" },
        { "length": 2 },
        "Run",
        { "name": "Open", "length": 0.5, "loop": "yes", "next": "Closed" }
      ] })");
    // Of the five entries the second Idle, the nameless one and the bare string are dropped.
    ASSERT_EQ(a.states().size(), 2u);
    EXPECT_EQ(a.states()[0].length, 1.0f);  // the bad length falls back
    EXPECT_TRUE(a.states()[1].loop);
    EXPECT_EQ(a.defaultState(), "Idle");  // the unknown default falls back to the first
    EXPECT_EQ(a.currentStateName(), "Idle");
    // The unknown "next" is reported and the state simply holds.
    a.Play("Open");
    a.Advance(1);
    EXPECT_EQ(a.currentStateName(), "Open");
}
