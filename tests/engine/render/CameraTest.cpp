#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"

using namespace Engine;

namespace {

struct ProjectionCase {
    const char* name;
    Vector3 cameraPosition;
    Vector3 cameraEuler;
    float fov;
    Vector3 world;
    Vector3 expected;  // screen pixels, bottom-left origin; z = distance in front
};

// Expected values worked by hand for a 720 x 1280 screen (aspect 0.5625):
//   x = 360 + 360 * (x_cam / (z_cam * tan(fov/2) * aspect)),  y = 640 + 640 * (y_cam / (z_cam *
//   tan(fov/2))).
class WorldToScreen : public ::testing::TestWithParam<ProjectionCase> {
protected:
    void SetUp() override { Screen::SetSize(720, 1280); }
};

TEST_P(WorldToScreen, MatchesHandComputedPixels) {
    const ProjectionCase& c = GetParam();
    World w;
    GameObject& go = w.CreateObject("Camera");
    go.transform().SetPosition(c.cameraPosition);
    go.transform().SetEulerAngles(c.cameraEuler);
    Camera& cam = go.AddComponent<Camera>();
    cam.fieldOfView = c.fov;
    Vector3 s = cam.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.expected.x, 0.05f);
    EXPECT_NEAR(s.y, c.expected.y, 0.05f);
    EXPECT_NEAR(s.z, c.expected.z, 1e-4f);
    // And back: the screen point at that distance is the world point again.
    Vector3 back = cam.ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, c.world.x, 1e-3f);
    EXPECT_NEAR(back.y, c.world.y, 1e-3f);
    EXPECT_NEAR(back.z, c.world.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorldToScreen,
    ::testing::Values(
        // Straight ahead lands in the middle of the screen.
        ProjectionCase{"centre", {0, 0, 0}, {0, 0, 0}, 90, {0, 0, 10}, {360, 640, 10}},
        // fov 90: tan 45 = 1. (1, 2, 4): x = 360 + 360 * 1 / (4 * 0.5625) = 520, y = 640 + 320.
        ProjectionCase{"offAxis", {0, 0, 0}, {0, 0, 0}, 90, {1, 2, 4}, {520, 960, 4}},
        // The top edge of the view at fov 90 is y = z.
        ProjectionCase{"topEdge", {0, 0, 0}, {0, 0, 0}, 90, {0, 10, 10}, {360, 1280, 10}},
        // Camera above looking straight down (pitch 90): world +z is screen up, +x is right.
        // fov 60: tan 30 = 0.57735. (0, 0, 2) from 10 above: y = 640 + 640 * 2 / 5.7735.
        ProjectionCase{"lookDown", {0, 10, 0}, {90, 0, 0}, 60, {0, 0, 2}, {360, 861.703f, 10}},
        // (1, 0, 0) from above: x = 360 + 360 * 1 / (10 * 0.57735 * 0.5625) = 470.851.
        ProjectionCase{"lookDownRight", {0, 10, 0}, {90, 0, 0}, 60, {1, 0, 0}, {470.851f, 640, 10}},
        // Yaw 90 looks along +x with its right along -z: (5, 0, -1) is 5 ahead and 1 to the
        // right, x = 360 + 360 * 1 / (5 * 0.5625) = 488.
        ProjectionCase{"yaw", {0, 0, 0}, {0, 90, 0}, 90, {5, 0, -1}, {488, 640, 5}},
        // The match camera: 12 up, 9 back, pitched 55 down, looks at a point on the ground.
        // Its forward is (0, -sin 55, cos 55); the ground point straight along it lies at
        // z = -9 + 12 / tan 55 = -0.597510, distance 12 / sin 55 = 14.649295.
        ProjectionCase{
            "matchCamera", {0, 12, -9}, {55, 0, 0}, 60, {0, 0, -0.597510f}, {360, 640, 14.649295f}},
        // A point behind the camera has a negative distance.
        ProjectionCase{"behind", {0, 0, 0}, {0, 0, 0}, 60, {0, 0, -3}, {360, 640, -3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraRect, ViewportAndTopLeftRectsAgree) {
    Screen::SetSize(720, 1280);
    World w;
    GameObject& go = w.CreateObject("ModelCamera");
    Camera& cam = go.AddComponent<Camera>();
    // A 200 x 300 rectangle 100 px from the left and 50 px from the top, as the UI lays out.
    cam.SetScreenRectTopLeft(100, 50, 200, 300);
    ViewRect p = cam.pixelRect();
    EXPECT_NEAR(p.x, 100, 1e-3f);
    EXPECT_NEAR(p.y, 1280 - 50 - 300, 1e-3f);
    EXPECT_NEAR(p.width, 200, 1e-3f);
    EXPECT_NEAR(p.height, 300, 1e-3f);
    EXPECT_NEAR(cam.aspect(), 200.0f / 300.0f, 1e-5f);
    // Straight ahead lands in the middle of that rectangle.
    Vector3 s = cam.WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(s.x, 200, 1e-3f);
    EXPECT_NEAR(s.y, 1280 - 200, 1e-3f);

    // A target texture gives the camera its own pixel space.
    cam.rect = {};
    cam.targetTexture = std::make_shared<Bitmap>();
    cam.targetTexture->width = 256;
    cam.targetTexture->height = 128;
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 5}).x, 128, 1e-3f);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 5}).y, 64, 1e-3f);
}

TEST(CameraMain, TaggedCameraWinsThenLowestDepth) {
    World w;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& a = w.CreateObject("A").AddComponent<Camera>();
    Camera& b = w.CreateObject("B").AddComponent<Camera>();
    a.depth = 1;
    b.depth = -1;
    EXPECT_EQ(Camera::main(), &b);
    a.gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), &a);
    a.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &b);
}

TEST(CameraRay, ThroughTheCentreAlongForward) {
    Screen::SetSize(720, 1280);
    World w;
    GameObject& go = w.CreateObject("Camera");
    go.transform().SetPosition({0, 12, -9});
    go.transform().SetEulerAngles({55, 0, 0});
    Camera& cam = go.AddComponent<Camera>();
    Ray r = cam.ScreenPointToRay({360, 640});
    Vector3 f = go.transform().forward();
    EXPECT_NEAR(r.direction.x, f.x, 1e-4f);
    EXPECT_NEAR(r.direction.y, f.y, 1e-4f);
    EXPECT_NEAR(r.direction.z, f.z, 1e-4f);
    EXPECT_NEAR(r.origin.y, 12, 1e-4f);
}

}  // namespace
