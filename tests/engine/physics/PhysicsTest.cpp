#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// Records the trigger contacts its object receives as "+Other" and "-Other".
class TriggerProbe : public Component {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override {
        events.push_back("+" + other.gameObject().name());
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back("-" + other.gameObject().name());
    }
};

GameObject& Wall(World& w, const std::string& name, Vector3 pos, Vector3 size) {
    auto& go = w.CreateObject(name);
    go.transform().SetPosition(pos);
    go.AddComponent<BoxCollider>().size = size;
    return go;
}

GameObject& Character(World& w, const std::string& name, Vector3 pos, bool kinematic) {
    auto& go = w.CreateObject(name);
    go.transform().SetPosition(pos);
    // The collider comes first on purpose: it must still join the body listed after it.
    go.AddComponent<CapsuleCollider>().radius = 0.5f;
    go.AddComponent<Rigidbody>().SetKinematic(kinematic);
    return go;
}

}  // namespace

TEST(Physics, RaycastStopsAtWallsSeesCharactersAndIgnoresTriggersAndItsOrigin) {
    World w;
    Wall(w, "Wall", {0, 0, 5}, {4, 2, 1});
    Character(w, "Hidden", {0, 0, 8}, true);
    Character(w, "Open", {6, 0, 4}, true);
    auto& zone = Wall(w, "Zone", {6, 0, 2}, {2, 2, 1});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& self = Character(w, "Self", {0, 0, 0}, true);
    (void)self;
    w.Step(kFrame);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.gameObject().name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // Through the trigger zone to the character standing in the open.
    ASSERT_TRUE(Physics::Raycast({6, 1, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.gameObject().name(), "Open");
    EXPECT_NEAR(hit.distance, 3.5f, 0.02f);

    // Too short, and a vertical direction has no ground direction at all.
    EXPECT_FALSE(Physics::Raycast({6, 1, 0}, {0, 0, 1}, 3.0f));
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 1, 0}, 20));
    // A ray cast sideways from inside "Self" does not hit "Self".
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {-1, 0, 0}, 20));
}

TEST(Physics, StaticCollidersFollowTheirTransformAndDisableRemovesThem) {
    World w;
    auto& wall = Wall(w, "Wall", {0, 0, 5}, {4, 2, 1});
    w.Step(kFrame);
    wall.transform().SetPosition({0, 0, 10});
    wall.transform().SetEulerAngles({0, 90, 0});  // now 1 wide along x, 4 deep along z
    w.Step(kFrame);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 0.02f);
    EXPECT_FALSE(Physics::Raycast({1, 0, 0}, {0, 0, 1}, 20));

    wall.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20));
    wall.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20));
    wall.SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20));
}

// Each side of a trigger contact hears of it once when it begins and once when it ends, whether
// the mover is kinematic (Box2D alone reports nothing for kinematic-static pairs) or dynamic.
class TriggerContacts : public testing::TestWithParam<bool> {};

TEST_P(TriggerContacts, EnterOncePerEntryExitOncePerLeaveForBothObjects) {
    World w;
    auto& box = Wall(w, "Box", {0, 0, 5}, {2, 2, 2});
    box.GetComponent<BoxCollider>()->isTrigger = true;
    auto& boxProbe = box.AddComponent<TriggerProbe>();
    auto& hero = Character(w, "Hero", {0, 0, 0}, GetParam());
    auto& heroProbe = hero.AddComponent<TriggerProbe>();

    auto walkTo = [&](float z) {
        hero.transform().SetPosition({0, 0, z});
        for (int i = 0; i < 5; ++i)
            w.Step(kFrame);  // lingering changes nothing
    };
    walkTo(4.5f);
    EXPECT_EQ(heroProbe.events, (std::vector<std::string>{"+Box"}));
    EXPECT_EQ(boxProbe.events, (std::vector<std::string>{"+Hero"}));
    walkTo(5.2f);
    walkTo(10);
    walkTo(5);
    EXPECT_EQ(heroProbe.events, (std::vector<std::string>{"+Box", "-Box", "+Box"}));
    EXPECT_EQ(boxProbe.events, (std::vector<std::string>{"+Hero", "-Hero", "+Hero"}));

    // Disabling the trigger while inside ends the contact for both.
    box.GetComponent<BoxCollider>()->SetEnabled(false);
    w.Step(kFrame);
    EXPECT_EQ(heroProbe.events.back(), "-Box");
    EXPECT_EQ(boxProbe.events.back(), "-Hero");
    box.GetComponent<BoxCollider>()->SetEnabled(true);
    w.Step(kFrame);
    EXPECT_EQ(heroProbe.events.back(), "+Box");

    // Destroying the box while inside: nothing is reported with a dangling collider.
    size_t before = heroProbe.events.size();
    Destroy(box);
    w.Step(kFrame);
    w.Step(kFrame);
    EXPECT_EQ(heroProbe.events.size(), before);
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerContacts, testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Kinematic" : "Dynamic"; });

TEST(Physics, StaticTriggerAndStaticColliderNeverReportContacts) {
    World w;
    auto& zone = Wall(w, "Zone", {0, 0, 0}, {2, 2, 2});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& probe = zone.AddComponent<TriggerProbe>();
    Wall(w, "Post", {0, 0, 0}, {1, 1, 1});
    w.Step(kFrame);
    EXPECT_TRUE(probe.events.empty());
}

TEST(Physics, KinematicBodyIgnoresForcesAndVelocityDynamicOneMoves) {
    World w;
    auto& kin = Character(w, "Kin", {0, 0, 0}, true);
    auto& dyn = Character(w, "Dyn", {10, 0, 0}, false);
    w.Step(kFrame);
    for (auto* go : {&kin, &dyn}) {
        auto* rb = go->GetComponent<Rigidbody>();
        rb->AddForce({0, 0, 600});
        rb->SetAngularVelocity({0, 3, 0});
    }
    kin.GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    for (int i = 0; i < 30; ++i)
        w.Step(kFrame);

    EXPECT_EQ(kin.transform().position(), Vector3(0, 0, 0));
    EXPECT_EQ(kin.GetComponent<Rigidbody>()->velocity(), Vec3::zero);
    EXPECT_NEAR(Quat::Angle(kin.transform().rotation(), Quat::Identity()), 0.0f, 1e-3f);

    // 600 N on 1 kg for one frame: 10 m/s forward; the spin turns +z towards +x.
    auto* rb = dyn.GetComponent<Rigidbody>();
    EXPECT_NEAR(rb->velocity().z, 10.0f, 0.05f);
    EXPECT_NEAR(dyn.transform().position().z, 10.0f * 30 * kFrame, 0.3f);
    EXPECT_NEAR(dyn.transform().position().x, 10.0f, 1e-4f);
    EXPECT_GT(dyn.transform().forward().x, 0.5f);

    rb->ZeroVelocity();
    Vector3 at = dyn.transform().position();
    for (int i = 0; i < 10; ++i)
        w.Step(kFrame);
    EXPECT_EQ(dyn.transform().position(), at);
    EXPECT_EQ(rb->angularVelocity(), Vec3::zero);

    // Made kinematic, it stops and stays put.
    rb->SetVelocity({3, 0, 0});
    rb->SetKinematic(true);
    for (int i = 0; i < 10; ++i)
        w.Step(kFrame);
    EXPECT_EQ(dyn.transform().position(), at);
}

TEST(Physics, DynamicBodyIsStoppedByWallsAndFollowsItsTransform) {
    World w;
    Wall(w, "Wall", {0, 0, 3}, {10, 2, 1});
    auto& hero = Character(w, "Hero", {0, 0, 0}, false);
    auto* rb = hero.GetComponent<Rigidbody>();
    w.Step(kFrame);
    rb->SetVelocity({0, 0, 5});
    for (int i = 0; i < 60; ++i)
        w.Step(kFrame);
    // Wall face at z = 2.5, capsule radius 0.5.
    EXPECT_NEAR(hero.transform().position().z, 2.0f, 0.05f);

    // Teleported by its transform, the body goes along.
    rb->ZeroVelocity();
    hero.transform().SetPosition({0, 0, 6});
    w.Step(kFrame);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, -1}, 20, hit));
    EXPECT_EQ(hit.gameObject().name(), "Hero");
    EXPECT_NEAR(hit.distance, 3.5f, 0.02f);
}

TEST(Physics, ColliderOnChildMovesWithParentBodyAndScales) {
    World w;
    auto& hero = w.CreateObject("Hero");
    hero.AddComponent<Rigidbody>().SetKinematic(true);
    auto& model = w.CreateObject("Model", &hero.transform());
    model.transform().SetLocalPosition({0, 0, 1});
    model.AddComponent<CircleCollider>().radius = 0.5f;
    w.Step(kFrame);
    EXPECT_EQ(model.GetComponent<CircleCollider>()->attachedRigidbody(),
              hero.GetComponent<Rigidbody>());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, -1}, 20, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 0.02f);

    hero.transform().SetPosition({0, 0, 2});
    hero.transform().SetLocalScale({0.5f, 0.5f, 0.5f});  // the child sits at 0.5, radius 0.25
    w.Step(kFrame);
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, -1}, 20, hit));
    EXPECT_NEAR(hit.distance, 5 - 2.5f - 0.25f, 0.02f);
}

TEST(Physics, TriggersReachTheBodysObjectAndFollowReparenting) {
    World w;
    auto& zone = Wall(w, "Exit", {0, 0, 5}, {2, 2, 2});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& hero = w.CreateObject("Hero");
    hero.AddComponent<Rigidbody>().SetKinematic(true);
    auto& heroProbe = hero.AddComponent<TriggerProbe>();
    auto& model = w.CreateObject("Model", &hero.transform());
    model.AddComponent<CapsuleCollider>();
    auto& modelProbe = model.AddComponent<TriggerProbe>();
    hero.transform().SetPosition({0, 0, 5});
    w.Step(kFrame);
    EXPECT_EQ(modelProbe.events, (std::vector<std::string>{"+Exit"}));
    EXPECT_EQ(heroProbe.events, (std::vector<std::string>{"+Exit"}));

    // Taken off the body, the capsule is a static collider: it neither moves with the hero nor
    // meets the static trigger any more.
    model.transform().SetParent(nullptr);
    w.Step(kFrame);
    EXPECT_EQ(model.GetComponent<CapsuleCollider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(modelProbe.events.back(), "-Exit");
    hero.transform().SetPosition({0, 0, 10});
    w.Step(kFrame);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.gameObject().name(), "Model");
    EXPECT_NEAR(hit.distance, 4.5f, 0.02f);  // still where the hero left it
}
