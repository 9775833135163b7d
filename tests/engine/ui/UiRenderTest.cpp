// The UI drawn by the real renderer off screen: colour images, text and a model view, checked
// by pixels. Skipped only when no GL context can be made on this machine at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/Loop.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace Engine::UI;

namespace {

// Reads red, green and blue from rows of four-byte pixels and drops alpha. Row 0 is the top of the
// picture, and x and y must lie inside it.
std::array<int, 3> Pixel(const Bitmap& b, int x, int y) {
    const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// One window serves the whole suite. Either window_ is set, or reason_ says why it is not, which
// is what lets SetUp read *reason_ when it skips.
class UiRender : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set before the window is made, because SDL picks its video driver when video starts; the
        // 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions o;
        o.width = 180;
        o.height = 320;
        o.hidden = true;
        o.samples = 0;
        std::string error;
        // The raw pointer takes over ownership, and TearDownTestSuite deletes it.
        window_ = Window::Create(o, &error).release();
        if (!window_)
            reason_ = new std::string(error);
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
        delete reason_;
        reason_ = nullptr;
    }
    void SetUp() override {
        if (!window_)
            GTEST_SKIP() << "no GL context can be made here: " << *reason_;
        Input::Instance().Reset();
    }
    RectTransform& Element(World& w, Transform& parent, const char* name, Vector2 size,
                           Vector2 pos) {
        auto& rt = w.CreateObject(name, &parent).AddComponent<RectTransform>();
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(pos);
        return rt;
    }
    static Window* window_;
    static std::string* reason_;
};
Window* UiRender::window_ = nullptr;
std::string* UiRender::reason_ = nullptr;

}  // namespace

TEST_F(UiRender, ImagesTextAndModelViewsReachTheScreen) {
    World w;
    GameObject& camGo = w.CreateObject("Main Camera");
    camGo.transform().SetPosition({0, 0, -5});
    // Blue shows wherever no UI covers the screen, so the checks below can tell a missing element
    // from a drawn one.
    camGo.AddComponent<Camera>().backgroundColor = Color(0, 0, 1);
    GameObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // 720 x 1280 reference on a 180 x 320 screen: a quarter pixel per unit.
    Element(w, canvas.transform(), "Red", {200, 200}, {0, 300})
        .gameObject()
        .AddComponent<Image>()
        .color = Color::Red();
    auto& label = Element(w, canvas.transform(), "Label", {720, 160}, {0, 0})
                      .gameObject()
                      .AddComponent<Text>();
    label.SetText("攻击力：100");
    label.fontSize = 120;
    label.alignment = TextAnchor::MiddleCenter;
    auto& panel = Element(w, canvas.transform(), "Panel", {400, 400}, {0, -350});
    panel.gameObject().AddComponent<Image>().color = Color(1, 1, 0);
    // The view is as large as its panel and lies over it, so yellow can only show where the view
    // lets it through.
    auto& view = Element(w, panel.transform(), "Model", {400, 400}, {0, 0})
                     .gameObject()
                     .AddComponent<ModelView>();
    GameObject& box = w.CreateObject("Box");
    auto& mesh = box.AddComponent<MeshRenderer>();
    ASSERT_TRUE(mesh.SetMesh("Box"));
    mesh.material().SetColor(Color::Green());
    // Unlit keeps the green independent of lights, which the test does not set up.
    mesh.material().shader = Material::Shader::Unlit;
    view.lookAtHeight = 0;  // the box stands on its centre
    view.SetModel(&box);

    WindowedBackend backend(*window_, {.fixedStep = true});
    Bitmap shot;
    // Requested before the loop runs; `shot` is filled during it and has to outlive it.
    backend.CaptureFrame(3, &shot);
    RunLoop(w, backend, 3);
    ASSERT_TRUE(backend.captured()) << backend.graphicsError();

    // 300 units up are 75 pixels, and the square is 50 pixels wide, so this point is well inside
    // it.
    auto red = Pixel(shot, 90, 160 - 75);  // the red square's centre
    EXPECT_GT(red[0], 240);
    EXPECT_LT(red[2], 15);
    auto sky = Pixel(shot, 5, 5);
    EXPECT_GT(sky[2], 240);
    EXPECT_LT(sky[0], 15);
    // Glyphs: white pixels along the label's row.
    int white = 0;
    for (int x = 10; x < 170; ++x)
        for (int y = 150; y < 170; ++y) {
            // All three channels must be high, since the blue background is high in one of them
            // already.
            auto p = Pixel(shot, x, y);
            white += p[0] > 200 && p[1] > 200 && p[2] > 200;
        }
    EXPECT_GT(white, 20);
    // The model view: the green box in the middle of its yellow panel, yellow at its corner.
    auto model = Pixel(shot, 90, 160 + 87);
    // Yellow is high in green too, so only the low red below proves that this is the box.
    EXPECT_GT(model[1], 200);
    EXPECT_LT(model[0], 60);
    // The panel reaches 50 pixels from its centre; 45 is just inside its corner and clear of the
    // box.
    auto corner = Pixel(shot, 90 - 45, 160 + 87 + 45);
    EXPECT_GT(corner[0], 200);
    EXPECT_GT(corner[1], 200);
    EXPECT_LT(corner[2], 60);
}
