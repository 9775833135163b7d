// The hitman's view cone as the player sees it: rendered off screen from above, a wall cuts it.
#include <cmath>
#include <cstdlib>

#include "engine/platform/Input.h"
#include "engine/platform/Loop.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/BitmapIO.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

#include "CharacterTestWorld.h"

using namespace CharTest;

namespace {

struct Rgb {
    int r, g, b;
};

// The pixel under a world point (the picture's first row is the top of the screen).
Rgb PixelAt(const Bitmap& shot, const Camera& cam, const Vector3& world) {
    Vector3 s = cam.WorldToScreenPoint(world);
    int x = static_cast<int>(s.x), y = shot.height - 1 - static_cast<int>(s.y);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < shot.width && y < shot.height) << x << ", " << y;
    x = std::clamp(x, 0, shot.width - 1);
    y = std::clamp(y, 0, shot.height - 1);
    const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
    return {p[0], p[1], p[2]};
}

bool Greenish(const Rgb& c) {
    return c.g > c.r + 25 && c.g > c.b + 25;
}

}  // namespace

TEST(ConeRender, TheConeGlowsGreenOnTheFloorAndStopsAtAWall) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions o;
    o.width = 360;
    o.height = 640;
    o.hidden = true;
    o.samples = 0;
    std::string error;
    auto window = Window::Create(o, &error);
    if (!window)
        GTEST_SKIP() << "no GL context can be made here: " << error;
    Input::Instance().Reset();
    {
        CharWorld w;
        GameObject& camGo = w.world.CreateObject("Camera");
        camGo.transform().SetPosition({0, 16, 1});
        camGo.transform().SetEulerAngles({90, 0, 0});
        Camera& cam = camGo.AddComponent<Camera>();
        cam.backgroundColor = Color(0.1f, 0.1f, 0.1f);
        w.world.CreateObject("Sun").AddComponent<Light>();
        GameObject& floor = w.world.CreateObject("FloorLook");
        auto& fr = floor.AddComponent<MeshRenderer>();
        fr.SetMesh("Plane");
        fr.material().SetColor(Color(0.6f, 0.6f, 0.62f));
        floor.transform().SetLocalScale({3, 1, 3});
        HitmanComp& h = w.Hitman(1, {0, 0, 0}, 0, false);
        GameObject& wall = w.Wall("Wall", {0, 0, 3}, {2, 2, 0.4f});
        auto& wr = wall.AddComponent<MeshRenderer>();
        wr.SetMesh("Cube");
        wr.material().SetColor(Color(0.3f, 0.2f, 0.2f));
        wall.transform().SetLocalScale({2, 2, 0.4f});
        wall.GetComponent<BoxCollider>()->size = {1, 1, 1};  // the scale makes it 2 x 0.4

        WindowedBackend backend(*window, {.fixedStep = true});
        Bitmap shot;
        backend.CaptureFrame(4, &shot);
        RunLoop(w.world, backend, 4);
        ASSERT_TRUE(backend.captured()) << backend.graphicsError();
        if (const char* keep = std::getenv("TOVU_KEEP_CONE_SHOT"))
            SavePng(shot, keep, nullptr);

        const float r = h.scanRadius;
        // The mesh follows the rays: the one straight ahead ends on the wall's near face, the
        // one through the survivor reaches the full radius.
        auto rim = [&h](float degrees) {
            return h.scanVector3s[static_cast<std::size_t>(std::lround(
                                      2 * (degrees + static_cast<float>(h.angle / 2)))) +
                                  1];
        };
        EXPECT_NEAR(rim(0).z, 2.8f, 0.05f);
        EXPECT_NEAR(rim(0).x, 0, 1e-3);
        // Inside the cone beside the wall, and the floor well inside it further out.
        EXPECT_TRUE(Greenish(PixelAt(shot, cam, {-2.2f, 0, 4.5f})));
        EXPECT_TRUE(Greenish(PixelAt(shot, cam, {0.0f, 0, 1.8f})));
        // Behind the wall, behind the hitman and outside the opening: plain floor.
        EXPECT_FALSE(Greenish(PixelAt(shot, cam, {0, 0, 4.2f})));
        EXPECT_FALSE(Greenish(PixelAt(shot, cam, {0, 0, -2.5f})));
        EXPECT_FALSE(Greenish(PixelAt(shot, cam, {r * 0.6f, 0, r * 0.2f})));

        // A survivor beside the wall and inside the cone turns it red but does not shorten it.
        w.Survivor(1, {1.6f, 0, 3.5f}, false);
        RunLoop(w.world, backend, 2);
        EXPECT_TRUE(h.SawSurvivorLastFrame());
        const float toSurvivor = std::atan2(1.6f, 3.5f) * Mathf::Rad2Deg;
        EXPECT_NEAR(glm::length(rim(toSurvivor)), r, 1e-3);
        EXPECT_NEAR(rim(0).z, 2.8f, 0.05f);
    }
    Input::Instance().Reset();
}
