/*
 * Checks the transform tree: finding objects by path, moving them between parents, and the
 * rotation maths beneath it. The lookup rules differ by starting point, as a search below a
 * transform sees inactive objects while one from the roots does not. The layout test carries one
 * child through several parents, so each expected position depends on the moves before it. Vectors
 * are compared axis by axis with a small tolerance, because they pass through quaternions.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {
// The checks are EXPECTs, so a mismatch reports each axis that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Hierarchy, NamePathLookupFindsInactiveBelowObjectsAndFirstOfDuplicates) {
    World world;
    auto& scene = world.CreateObject("GameScene");
    auto& s = world.CreateObject("Scene", &scene.transform());
    auto& boxes = world.CreateObject("AllBoxes", &s.transform());
    auto& first = world.CreateObject("Box", &boxes.transform());
    auto& second = world.CreateObject("Box", &boxes.transform());
    second.SetActive(false);
    boxes.SetActive(false);

    // Below an object, inactive children are found too.
    EXPECT_EQ(scene.transform().Find("Scene/AllBoxes"), &boxes.transform());
    EXPECT_EQ(boxes.transform().Find("Box"), &first.transform()) << "first in child order";
    EXPECT_EQ(scene.transform().Find("Scene/Missing"), nullptr);
    // From the roots, only active objects are found.
    EXPECT_EQ(GameObject::Find("GameScene/Scene/AllBoxes"), nullptr);
    boxes.SetActive(true);
    EXPECT_EQ(GameObject::Find("GameScene/Scene/AllBoxes"), &boxes);
    EXPECT_EQ(GameObject::Find("GameScene"), &scene);
    EXPECT_EQ(world.activeScene().Find("GameScene/Scene/AllBoxes/Box"), &first);

    // Child order decides between equal names. The moved Box is still inactive, and the search
    // below its parent finds it all the same.
    second.transform().SetSiblingIndex(0);
    EXPECT_EQ(boxes.transform().Find("Box"), &second.transform());
    EXPECT_EQ(boxes.transform().GetChild(1), &first.transform());
}

TEST(Hierarchy, WorldLayoutFollowsParentAndSetParentKeepsWorldOrLocal) {
    World world;
    auto& p = world.CreateObject("P");
    p.transform().SetLocalPosition({10, 0, 0});
    p.transform().SetLocalEulerAngles({0, 90, 0});
    p.transform().SetLocalScale({2, 2, 2});
    auto& c = world.CreateObject("C", &p.transform());
    c.transform().SetLocalPosition({0, 0, 1});
    // Yaw 90 turns +z to +x; scale 2 doubles the offset.
    ExpectNear(c.transform().position(), {12, 0, 0});
    ExpectNear(c.transform().forward(), {1, 0, 0});

    auto& other = world.CreateObject("O");
    other.transform().SetLocalPosition({0, 5, 0});
    c.transform().SetParent(&other.transform(), true);
    ExpectNear(c.transform().position(), {12, 0, 0});
    // Keeping the world position means new local values: the parent stands at y = 5, so 0 - 5 =
    // -5.
    ExpectNear(c.transform().localPosition(), {12, -5, 0});
    ExpectNear(c.transform().lossyScale(), {2, 2, 2});

    c.transform().SetParent(&p.transform(), false);
    ExpectNear(c.transform().localPosition(), {12, -5, 0});
    // Here the local numbers stay and the world position follows. Scale 2 gives (24, -10, 0), yaw
    // 90 turns that to (0, -10, -24), and the parent's offset makes it (10, -10, -24).
    ExpectNear(c.transform().position(), p.transform().TransformPoint({12, -5, 0}));

    c.transform().SetParent(nullptr);
    EXPECT_EQ(c.transform().parent(), nullptr);
    // An object without a parent becomes a root of the active scene.
    EXPECT_EQ(c.scene(), &world.activeScene());

    // A parent cannot become its own descendant's child.
    c.transform().SetParent(&p.transform());
    p.transform().SetParent(&c.transform());
    // The refused call leaves both links as they were.
    EXPECT_EQ(p.transform().parent(), nullptr);
    EXPECT_EQ(c.transform().parent(), &p.transform());
}

TEST(Hierarchy, EulerAndQuaternionAgree) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 45, 60}, {0, 270, 0}, {350, 10, 5}, {89, 0, 0}};
    for (const Vector3& e : cases) {
        Quaternion q = Quat::Euler(e);
        Vector3 back = Quat::ToEuler(q);
        // Different angle triples can describe one rotation, so the rotations are compared and not
        // the triples. Pitch 89 lies close to 90, where yaw and roll can no longer be told apart.
        EXPECT_LT(Quat::Angle(q, Quat::Euler(back)), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::forward, {1, 0, 0});
    ExpectNear(Quat::Euler(90, 0, 0) * Vec3::forward, {0, -1, 0});
    // Angles come back in 0..360, so -90 reads as 270.
    ExpectNear(Quat::ToEuler(Quat::Euler(0, -90, 0)), {0, 270, 0});
    ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::forward, {1, 0, 0});
}
