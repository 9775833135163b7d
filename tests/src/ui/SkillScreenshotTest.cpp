// Renders the skill button (recharging, charged) and both radars off screen over a small
// match, checks the pictures carry the button and radar art, and leaves them in
// build/screenshots/ for a person to look at.
#include "HudTestWorld.h"

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Window.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/BitmapIO.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "match/BoxTriggerComp.h"

using namespace HudTest;

namespace {

// One hidden window serves the whole suite, while each test builds its own world and backend on
// top of it. Teardown goes the other way: graphics detached, backend dropped, world torn down, and
// the window last.
class SkillScreenshotTest : public HudTest::HudTest {
protected:
    // The driver name goes into the environment before the window is created, because SDL reads it
    // when its video side starts. Afterwards exactly one of window_ and skip_ is set.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::WindowOptions o;
        o.hidden = true;
        // At uses layout points directly as pixel positions, so the window has to stay 720 x 1280
        // whatever the display's size.
        o.fitToDisplay = false;
        o.width = 720;
        o.height = 1280;
        std::string error;
        window_ = Engine::Window::Create(o, &error).release();
        if (!window_)
            skip_ = new std::string(error);
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
        delete skip_;
        skip_ = nullptr;
    }
    void SetUp() override {
        if (!window_)
            GTEST_SKIP() << "no GL context here: " << *skip_;
        HudTest::HudTest::SetUp();
    }
    // GoogleTest runs TearDown even after SetUp skipped. Without a window the base SetUp never
    // ran, so there is nothing to undo.
    void TearDown() override {
        if (!window_)
            return;
        // The render system lets go of its graphics while the backend still exists and before the
        // base class takes the world down.
        if (w)
            w->world.GetSystem<Engine::RenderSystem>().DetachGraphics();
        backend_.reset();
        HudTest::HudTest::TearDown();
    }
    // A camera over the floor, as the match's top-down camera looks.
    void Scene() {
        Engine::GameObject& cam = w->world.CreateObject("Camera");
        cam.transform().SetPosition({0, 14, -8});
        cam.transform().SetEulerAngles({60, 0, 0});
        cam.AddComponent<Engine::Camera>().backgroundColor = Engine::Color(0.25f, 0.3f, 0.35f);
        w->world.CreateObject("Sun").AddComponent<Engine::Light>();
        Engine::GameObject& floor = w->world.CreateObject("FloorLook");
        auto& fr = floor.AddComponent<Engine::MeshRenderer>();
        fr.SetMesh("Plane");
        fr.material().SetColor(Engine::Color(0.85f, 0.82f, 0.76f));
        floor.transform().SetLocalScale({3, 1, 3});
        backend_ = std::make_unique<Engine::WindowedBackend>(
            *window_, Engine::WindowedBackend::Options{.fixedStep = true});
        // CaptureFrame takes a frame number counted from the backend's start, so a new backend
        // needs the count back at zero.
        rendered_ = 0;
    }
    // Steps the match by the given number of frames and returns the picture of the last one.
    Engine::Bitmap Render(int frames) {
        Engine::Bitmap shot;
        // The capture is booked before the frames run. With 2 frames already drawn and 60 asked
        // for, it names frame 62, and shot is filled through the pointer during the loop.
        backend_->CaptureFrame(rendered_ + frames, &shot);
        for (int i = 0; i < frames; ++i) {
            Engine::Input::Instance().BeginFrame();
            backend_->BeginFrame(w->world);
            w->world.Step(backend_->FrameSeconds(w->world));
            backend_->EndFrame(w->world);
            ++rendered_;
        }
        EXPECT_TRUE(backend_->captured()) << backend_->graphicsError();
        return shot;
    }
    // The colour at a point of the UI's 720 x 1280 layout, as the screenshot shows it.
    static std::uint32_t At(const Engine::Bitmap& b, Engine::Vector2 topLeft) {
        const int x = static_cast<int>(topLeft.x), y = static_cast<int>(topLeft.y);
        // Rows run from the top, four bytes to a pixel. In a picture 720 wide, point (360, 640) is
        // pixel 640 * 720 + 360 = 461160, so byte 1844640. The point must lie inside the picture;
        // alpha is left out of the result.
        const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }
    // Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value.
    Engine::Vector2 Where(std::string_view path) {
        Engine::Vector2 p{0, 0};
        EXPECT_TRUE(Engine::UI::UiBot::ScreenPointOf(w->world, path, p)) << path;
        return p;
    }
    static void Save(const Engine::Bitmap& b, const char* name) {
        const std::filesystem::path dir = TOVU_SCREENSHOT_DIR;
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(Engine::SavePng(b, (dir / name).string(), &error)) << error;
    }

    std::unique_ptr<Engine::WindowedBackend> backend_;
    std::int64_t rendered_ = 0;
    static inline Engine::Window* window_ = nullptr;
    static inline std::string* skip_ = nullptr;
};

}  // namespace

TEST_F(SkillScreenshotTest, TheButtonRechargesAndBothRadarsShowTheirTargets) {
    ShortTimes();
    // Sixty frames are half of this recharge, so the full charge needs about 120. The later 75
    // bring the total to 135, just past it.
    w->params->S6SkillFillTime = 2;
    Scene();
    w->Survivor(6, {0, 0, 0}, true);
    for (Engine::Vector3 at :
         {Engine::Vector3(0, 0, 6), Engine::Vector3(5, 0, 2), Engine::Vector3(-4, 0, -4)}) {
        Engine::GameObject& go = w->world.CreateObject("Box");
        go.transform().SetPosition(at);
        // The box is entered in the match's list by hand; the radar is later expected to hold one
        // item for each of these three.
        w->gp->boxTriggerComps.push_back(&go.AddComponent<Tovu::BoxTriggerComp>());
    }
    Render(2);
    SkillInit(true, 6);
    const Engine::Bitmap half = Render(60);  // half way through the recharge
    const Engine::Vector2 centre = Where(kButtonPath);
    EXPECT_GT(button->chargeFill->fillAmount(), 0.4f);
    Save(half, "skill_recharging.png");
    const Engine::Bitmap charged = Render(75);
    // Fatal, since comparing the colours below means nothing if the button has not reached its
    // charged face.
    ASSERT_EQ(Name(FaceOf()), Name(Face::Charged));
    // The charged face is the character's colour where the recharging one was grey.
    EXPECT_NE(At(half, centre + Engine::Vector2(-30, 40)),
              At(charged, centre + Engine::Vector2(-30, 40)));
    Save(charged, "skill_charged.png");

    Tap();
    const Engine::Bitmap radar = Render(10);
    ASSERT_EQ(hud->gameRadarSurvivor->itemList.size(), 3u);
    // The marker straight ahead (+z) sits at the top of the ring.
    const Engine::Vector2 disc = Where("Canvas/GameUIPanel/RadarSurvivor/Bg");
    // The earlier picture was taken before the tap, so a changed pixel here comes from the radar.
    // Layout y grows downwards, which makes -45 a point above the centre.
    EXPECT_NE(At(radar, disc + Engine::Vector2(0, -45)),
              At(charged, disc + Engine::Vector2(0, -45)));
    Save(radar, "skill_box_radar.png");

    // The second half plays a new match in the same test. The old backend must go before Rebuild
    // replaces the world it draws; Scene then makes another.
    w->world.GetSystem<Engine::RenderSystem>().DetachGraphics();
    backend_.reset();
    Rebuild();
    ShortTimes();
    Scene();
    w->Hitman(6, {0, 0, 0}, 30, true);
    w->Survivor(2, {0, 0, 7}, false);
    w->Survivor(5, {6, 0, -2}, false);
    w->Survivor(3, {-5, 0, -5}, false);
    Render(2);
    SkillInit(false, 6);
    Render(70);
    Tap();
    const Engine::Bitmap hitman = Render(10);
    EXPECT_EQ(hud->gameRadarHitman->itemList.size(), 3u);
    EXPECT_EQ(Name(FaceOf()), Name(Face::Inuse));
    Save(hitman, "skill_hitman_radar.png");
}
