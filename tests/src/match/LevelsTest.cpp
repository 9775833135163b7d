// Every shipped level: the objects the match looks up by name are there, and every box, gate and
// exit can be walked to from every spawn point (the exits once the gates are open).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/MaterialsManager.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "flow/GameComponents.h"
#include "match/BoxTriggerComp.h"
#include "match/BridgeComp.h"
#include "match/DoorComp.h"
#include "match/ExitComp.h"
#include "match/Parameters.h"
#include "match/ZhuanZhuanComp.h"

namespace Tovu {
namespace {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

// Length of one simulated frame in these tests; the walking limit in Walk is counted in such
// frames.
constexpr float kFrame = 1.0f / 30;

const char* kLevels[] = {"Tutorial", "Map1", "Map2", "Map3", "Map4"};

// A place to walk to, with the name that a failure message prints.
struct Target {
    std::string name;
    Vector3 position;
    float reach;  // how close the walker must get
};

// Runs once per level name, and each test gets its own world with that level freshly loaded.
class LevelsTest : public testing::TestWithParam<const char*> {
protected:
    // Component types have to be known before a level that uses them is loaded, so they are
    // registered once, ahead of the first SetUp.
    static void SetUpTestSuite() {
        Engine::RegisterEngineComponents();
        RegisterGameComponents();
    }
    void SetUp() override {
        auto op = world.LoadSceneAdditive(GetParam());
        // One frame must be enough for the additive load to finish. If it is not, the assertions
        // end the test here, so the tests can use root without checking it.
        world.Step(kFrame);
        ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();
        root = GameObject::Find("GameScene");
        ASSERT_NE(root, nullptr);
    }

    // Walks a fast agent from `from` towards `to` until it stops; returns where it ended. Like
    // the bots, it sets its destination again when it stops short (the agent can drop its path
    // on a corner right after a narrow passage).
    Vector3 Walk(Engine::NavMeshAgent& agent, const Vector3& from, const Vector3& to) {
        EXPECT_TRUE(agent.Warp(from));
        for (int attempt = 0; attempt < 4; ++attempt) {
            agent.SetDestination(to);
            // The cap keeps a stuck agent from hanging the test: 2000 frames of 1/30 s are about
            // 67 s, or 800 units at the walker's speed of 12.
            for (int i = 0; i < 2000 && agent.hasPath(); ++i)
                world.Step(kFrame);
            // Heights are flattened away, and the comparison is with the agent's own destination
            // rather than with `to`. Stopping short after four attempts is no failure here,
            // because the caller measures the distance to the real target itself.
            if (Engine::Vec3::Distance(Engine::Vec3::Flat(agent.transform().position()),
                                       Engine::Vec3::Flat(agent.destination())) < 0.3f)
                break;
        }
        return agent.transform().position();
    }

    Engine::World world;
    GameObject* root = nullptr;
};

TEST_P(LevelsTest, HasEveryObjectTheMatchLooksUp) {
    Transform& r = root->transform();
    Transform* born = r.Find("Scene/BornPoints");
    ASSERT_NE(born, nullptr);
    EXPECT_GE(born->childCount(), 5);
    Transform* items = r.Find("Scene/ItemPoints");
    ASSERT_NE(items, nullptr);
    EXPECT_GE(items->childCount(), 1);
    ASSERT_NE(GameObject::Find("GameScene/Scene/AllBoxes"), nullptr);

    std::vector<BoxTriggerComp*> boxes;
    // The flag includes inactive objects, so boxes that start hidden are counted too.
    GameObject::Find("GameScene/Scene/AllBoxes")->GetComponentsInChildren(boxes, true);
    EXPECT_GE(boxes.size(), 8u);
    for (BoxTriggerComp* b : boxes) {
        EXPECT_NE(b->transform().Find("key"), nullptr);
        EXPECT_NE(b->transform().Find("Arrow"), nullptr);
    }

    std::vector<DoorComp*> doors;
    root->GetComponentsInChildren(doors, true);
    ASSERT_GE(doors.size(), 1u);
    for (DoorComp* d : doors) {
        EXPECT_NE(d->transform().Find("Model"), nullptr);
        // The parent is asserted rather than expected, because the next line goes through the
        // pointer to count its children.
        ASSERT_NE(d->transform().Find("Wander"), nullptr);
        EXPECT_GE(d->transform().Find("Wander")->childCount(), 1);
        ASSERT_NE(d->transform().Find("Exit"), nullptr);
        EXPECT_GE(d->transform().Find("Exit")->childCount(), 1);
    }
    std::vector<ExitComp*> exits;
    root->GetComponentsInChildren(exits, true);
    // Exits and gates are matched by number: a level with two gates needs two exits.
    ASSERT_EQ(exits.size(), doors.size());
    for (ExitComp* e : exits)
        EXPECT_NE(e->transform().Find("GameEnd"), nullptr);

    std::vector<BridgeComp*> bridges;
    root->GetComponentsInChildren(bridges, true);
    ASSERT_GE(bridges.size(), 1u);
    for (BridgeComp* b : bridges) {
        EXPECT_NE(b->deck, nullptr);
        EXPECT_NE(b->obstacle1, nullptr);
        EXPECT_NE(b->obstacle2, nullptr);
        EXPECT_NE(b->transform().Find("bridgeTrigger1"), nullptr);
        EXPECT_NE(b->transform().Find("bridgeTrigger2"), nullptr);
    }
    std::vector<ZhuanZhuanComp*> spinners;
    root->GetComponentsInChildren(spinners, true);
    EXPECT_GE(spinners.size(), 1u);

    int thresholds = 0;
    // Thresholds are recognised by object name, not by a component, so the whole tree is walked
    // with an explicit stack. The order of the visits does not matter for a count.
    std::vector<Transform*> stack{&r};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // The comparison adds 1 for a match and 0 otherwise.
        thresholds += t->gameObject().name() == "Threshold";
        for (Transform* c : t->children())
            stack.push_back(c);
    }
    EXPECT_GE(thresholds, 1);
    EXPECT_NE(Parameters::Instance(), nullptr);
}

TEST_P(LevelsTest, ColourSchemesRecolourTheSharedMaterials) {
    MaterialsManager* m = MaterialsManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->SchemeCount(), 4);
    // The materials are loaded before a scheme is applied and held to the end, so the colours read
    // later show that the shared instances themselves were changed.
    auto wall = Engine::Materials::Load(m->wallMaterial);
    auto base = Engine::Materials::Load(m->wallBaseMaterial);
    auto ground = Engine::Materials::Load(m->groundMaterial);
    auto env = Engine::Materials::Load(m->environmentMaterial);
    auto top = Engine::Materials::Load(m->wallTopMaterial);
    auto crate = Engine::Materials::Load(m->crateMaterial);
    ASSERT_TRUE(wall && base && ground && env && top && crate);
    // The schemes are applied out of order, so a result that depended on the one before would show
    // up.
    for (int idx : {2, 0, 3}) {
        EXPECT_EQ(m->ResetMatColor(idx), idx);
        const auto i = static_cast<std::size_t>(idx);
        EXPECT_EQ(wall->color(), m->wallColors[i]);
        EXPECT_EQ(base->color(), m->wallBaseColors[i]);
        EXPECT_EQ(ground->color(), m->groundColors[i]);
        EXPECT_EQ(env->color(), m->environmentColors[i]);
        EXPECT_EQ(top->color(), m->wallTopColors[i]);
        EXPECT_EQ(crate->color(), m->crateColors[i]);
    }
    // A negative index draws a scheme; one past the arrays changes nothing.
    const int drawn = m->ResetMatColor(-1);
    // The draw is not known in advance, so the test relies on the returned index: a draw of 2 must
    // leave the walls in wallColors[2].
    ASSERT_GE(drawn, 0);
    ASSERT_LT(drawn, 4);
    EXPECT_EQ(wall->color(), m->wallColors[static_cast<std::size_t>(drawn)]);
    // With four schemes the valid indices are 0 to 3, so 4 is refused with -1 and the walls keep
    // the colour drawn above.
    EXPECT_EQ(m->ResetMatColor(4), -1);
    EXPECT_EQ(wall->color(), m->wallColors[static_cast<std::size_t>(drawn)]);
}

TEST_P(LevelsTest, EveryBoxGateAndExitIsReachableFromEverySpawnPoint) {
    auto& nav = world.GetSystem<Engine::NavigationSystem>();
    ASSERT_TRUE(nav.hasMesh());
    Transform& r = root->transform();
    std::vector<Vector3> spawns;
    for (Transform* p : r.Find("Scene/BornPoints")->children())
        spawns.push_back(p->position());

    // Targets fall into two lists. Boxes and the gates' Wander points must be reachable from the
    // start; the GameEnd and Exit points must be cut off until the gates are open.
    std::vector<Target> inside;
    std::vector<BoxTriggerComp*> boxes;
    root->GetComponentsInChildren(boxes, true);
    for (BoxTriggerComp* b : boxes)
        inside.push_back({b->gameObject().name(), b->transform().position(), 1.2f});
    std::vector<DoorComp*> doors;
    root->GetComponentsInChildren(doors, true);
    for (DoorComp* d : doors)
        for (Transform* w : d->transform().Find("Wander")->children())
            inside.push_back(
                {d->gameObject().name() + "/" + w->gameObject().name(), w->position(), 0.6f});
    std::vector<Target> outside;
    std::vector<ExitComp*> exits;
    root->GetComponentsInChildren(exits, true);
    for (ExitComp* e : exits)
        outside.push_back(
            {e->gameObject().name(), e->transform().Find("GameEnd")->position(), 0.8f});
    for (DoorComp* d : doors)
        for (Transform* x : d->transform().Find("Exit")->children())
            outside.push_back(
                {d->gameObject().name() + "/" + x->gameObject().name(), x->position(), 0.6f});

    // One agent does all the walks, since Walk warps it to the start each time. The frame below
    // lets it start up before its first warp.
    auto& walker = world.CreateObject("Walker").AddComponent<Engine::NavMeshAgent>();
    walker.speed = 12;
    walker.radius = 0.4f;
    world.Step(kFrame);

    // Walks every pair of spawn and target, so 5 spawns and 10 targets make 50 walks. The flag
    // turns the comparison round: with a reach of 0.6, ending 0.5 away passes the open case and
    // ending 0.7 away passes the shut one.
    auto check = [&](const std::vector<Target>& targets, bool reachable) {
        for (const Vector3& s : spawns)
            for (const Target& t : targets) {
                Vector3 end = Walk(walker, s, t.position);
                float d =
                    Engine::Vec3::Distance(Engine::Vec3::Flat(end), Engine::Vec3::Flat(t.position));
                if (reachable)
                    EXPECT_LT(d, t.reach) << GetParam() << ": " << t.name << " from spawn (" << s.x
                                          << ", " << s.z << ")";
                else
                    EXPECT_GT(d, t.reach)
                        << GetParam() << ": " << t.name << " is reachable with the gates shut";
            }
    };
    check(inside, true);
    // With the gates shut the exits are cut off; once the leaves are gone they are open.
    check(outside, false);
    // The shut case has to run first, because the leaves are not put back afterwards.
    for (DoorComp* d : doors)
        d->transform().Find("Model")->gameObject().SetActive(false);
    // Hiding the leaves is not enough by itself: the pending navigation changes are flushed and a
    // frame is run before the next walks, which could otherwise still meet the shut layout.
    nav.FlushChanges();
    world.Step(kFrame);
    check(outside, true);
}

// CIE L*a*b* of an sRGB colour (D65).
Vector3 Lab(const Engine::Color& c) {
    // Undoes the sRGB curve, because the weights below apply to linear light: 0 and 1 stay as they
    // are, while 0.5 becomes about 0.214.
    const auto lin = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    const float r = lin(c.r), g = lin(c.g), b = lin(c.b);
    // Dividing by the white point brings white to 1 on this axis and on z; y needs no division
    // because its weights already add up to 1.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    // The cube root is too steep near zero, so small values follow a straight line instead. At t =
    // 0 it gives 16/116, which makes L come out as 0 for black.
    const auto f = [](float t) {
        return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
    };
    // L travels in x, a in y and b in z. White has f = 1 on the three axes, so L is 100 and a and
    // b are 0.
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// A level reads from above when its parts differ in lightness, not only in hue: wall tops above
// the floor, the floor well above the wall sides and the world outside; and the hitman's view
// cone, blended over the floor, changes it plainly.
TEST_P(LevelsTest, EveryColourSchemeSetsTheLevelsPartsApartInValue) {
    MaterialsManager* m = MaterialsManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->wallTopColors.size(), m->groundColors.size());
    GameObject* hitman = Engine::Instantiate("templates/Characters/Hitman1");
    ASSERT_NE(hitman, nullptr);
    Transform* scan = hitman->transform().Find("Scan");
    ASSERT_NE(scan, nullptr);
    auto* scanRenderer = scan->gameObject().GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(scanRenderer, nullptr);
    // The colour is copied out, so the hitman can be destroyed before the schemes are compared.
    const Engine::Color cone = scanRenderer->sharedMaterial()->GetColor("_Emission");
    Engine::Destroy(*hitman);
    for (std::size_t i = 0; i < m->groundColors.size(); ++i) {
        SCOPED_TRACE("scheme " + std::to_string(i));
        const float ground = Lab(m->groundColors[i]).x;
        // The x part is lightness from 0 to 100. With a floor at 60, wall tops need at least 68,
        // wall sides at most 40 and the outside at most 30.
        EXPECT_GE(Lab(m->wallTopColors[i]).x - ground, 8);
        EXPECT_GE(ground - Lab(m->wallColors[i]).x, 20);
        EXPECT_GE(ground - Lab(m->environmentColors[i]).x, 30);
        const Engine::Color& g = m->groundColors[i];
        const float a = cone.a;
        // Plain alpha blending of the cone over the floor: a floor channel of 0.4 under a cone
        // channel of 1 with alpha 0.5 is seen as 0.7.
        const Engine::Color seen(g.r + (cone.r - g.r) * a, g.g + (cone.g - g.g) * a,
                                 g.b + (cone.b - g.b) * a);
        // This distance takes in the three Lab axes, so a change of hue counts here as well as one
        // of lightness.
        EXPECT_GE(Engine::Vec3::Distance(Lab(g), Lab(seen)), 40);
    }
}

// Spawned characters have room: no wall within a cell of a spawn point.
TEST_P(LevelsTest, SpawnPointsStandClearOfWalls) {
    std::vector<Engine::BoxCollider*> walls;
    GameObject::Find("GameScene/Scene/Walls")->GetComponentsInChildren(walls, true);
    // Without this, a level whose walls were not found would pass with nothing compared.
    ASSERT_FALSE(walls.empty());
    for (Transform* p : root->transform().Find("Scene/BornPoints")->children()) {
        const Vector3 at = p->position();
        for (const Engine::BoxCollider* w : walls) {
            const Vector3 c = w->transform().position();
            // Gap from the point to the wall along one axis, or 0 when the point lies within the
            // wall's span. A wall 4 wide at x = 0 and a spawn at x = 5 give dx = 3; with dz = 4
            // the distance is 5. The wall is taken as axis-aligned, centred on its transform and
            // as large as its collider's size.
            const float dx = std::max(0.0f, std::fabs(at.x - c.x) - w->size.x / 2);
            const float dz = std::max(0.0f, std::fabs(at.z - c.z) - w->size.z / 2);
            EXPECT_GE(std::hypot(dx, dz), 2.9f)
                << GetParam() << ": " << p->gameObject().name() << " at (" << at.x << ", " << at.z
                << ") stands by " << w->gameObject().name();
        }
    }
}

// The mesh is baked for one clearance; a character whose body is wider than that follows paths
// hugging walls and corners its capsule cannot pass, and stands there at full speed.
TEST_P(LevelsTest, TheMeshClearsEveryCharacterBody) {
    std::vector<Engine::NavMeshSurface*> surfaces;
    root->GetComponentsInChildren(surfaces, true);
    ASSERT_FALSE(surfaces.empty());
    // Ids 1 to 6 in both kinds make twelve templates, and each is compared with every surface of
    // the level.
    for (int id = 1; id <= 6; ++id)
        for (const char* kind : {"Survivor", "Hitman"}) {
            const std::string path =
                std::string("templates/Characters/") + kind + std::to_string(id);
            GameObject* go = Engine::Instantiate(path);
            ASSERT_NE(go, nullptr) << path;
            auto* body = go->GetComponent<Engine::CapsuleCollider>();
            ASSERT_NE(body, nullptr) << path;
            // A body may be as wide as the clearance but no wider: an agentRadius of 0.5 still
            // admits a capsule of radius 0.5.
            for (const Engine::NavMeshSurface* s : surfaces)
                EXPECT_GE(s->agentRadius, body->radius)
                    << GetParam() << ": " << path << " is wider than the baked clearance";
            Engine::Destroy(*go);
        }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelsTest, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<const char*>& i) {
                             // This becomes the suffix of the test's name, where gtest takes
                             // letters, digits and underscores and wants no duplicates; a new
                             // level name has to respect that.
                             return std::string(i.param);
                         });

}  // namespace
}  // namespace Tovu
