#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiBot.h"

using namespace Engine;
using namespace Engine::UI;

TEST(CanvasReference, SizeFollowsTheScreenShape) {
    struct Case {
        int w, h;
        float refW, refH;
    } cases[] = {
        {720, 1280, 720, 1280},                     // the design size
        {1080, 1920, 720, 1280},                    // same shape, larger
        {1080, 2340, 720, 1560},                    // tall phone: width fixed at 720
        {1200, 1800, 720, 1080},                    // exactly 1.5 counts as tall
        {768, 1024, 960, 1280},                     // tablet (ratio 1.33): height fixed at 1280
        {1280, 720, 2275.5555f, 1280},              // landscape
        {1000, 1499, 1000 * 1280.0f / 1499, 1280},  // just under 1.5
    };
    for (const Case& c : cases) {
        Vector2 r = Canvas::ReferenceSize(c.w, c.h);
        EXPECT_NEAR(r.x, c.refW, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(r.y, c.refH, 0.01f) << c.w << "x" << c.h;
        // The reference keeps the screen's shape, so one scale fits both axes.
        EXPECT_NEAR(r.x / r.y, float(c.w) / c.h, 1e-4f) << c.w << "x" << c.h;
    }
}

TEST_F(UiTest, CanvasMapsReferenceUnitsOntoTheScreen) {
    Screen::SetSize(1080, 2340);
    auto& corner = Element("TopRight", {100, 100});
    corner.anchorMin = corner.anchorMax = {1, 1};
    corner.pivot = {1, 1};
    ui().LayoutNow();
    EXPECT_NEAR(canvas->scaleFactor(), 1.5f, 1e-5f);
    EXPECT_EQ(canvas->referenceSize(), Vector2(720, 1560));
    Vector3 c[4];
    corner.GetWorldCorners(c);
    // World space is screen pixels, y up: the element's top right is the screen's.
    EXPECT_NEAR(c[2].x, 1080, 1e-3f);
    EXPECT_NEAR(c[2].y, 2340, 1e-3f);
    EXPECT_NEAR(c[0].x, 1080 - 150, 1e-3f);
    EXPECT_NEAR(c[0].y, 2340 - 150, 1e-3f);
}

TEST_F(UiTest, AnchorsAndPivotsPlaceTheRectangle) {
    // A 400 x 300 parent at the canvas centre (360, 640); its rectangle spans x 160..560,
    // y 490..790 in canvas units (= pixels at 720 x 1280).
    auto& parent = Element("Parent", {400, 300});
    struct Case {
        const char* what;
        Vector2 aMin, aMax, pivot, sizeDelta, pos;
        float x0, y0, x1, y1;  // expected world rectangle
    } cases[] = {
        {"centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, 310, 615, 410, 665},
        {"centre moved",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 50},
         {20, -10},
         330,
         605,
         430,
         655},
        {"bottom-left pivot",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {0, 0},
         360,
         640,
         460,
         690},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {80, 40}, {0, 0}, 480, 750, 560, 790},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {80, 40}, {10, 10}, 170, 500, 250, 540},
        {"stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, 160, 490, 560, 790},
        {"stretch inset", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -40}, {0, 0}, 170, 510, 550, 770},
        {"top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 60}, {0, 0}, 160, 730, 560, 790},
        {"left half", {0, 0}, {.5f, 1}, {0, .5f}, {0, 0}, {0, 0}, 160, 490, 360, 790},
    };
    for (const Case& c : cases) {
        auto& rt = Element(c.what, c.sizeDelta, {0, 0}, &parent.gameObject());
        rt.anchorMin = c.aMin;
        rt.anchorMax = c.aMax;
        rt.pivot = c.pivot;
        rt.SetAnchoredPosition(c.pos);
        ui().LayoutNow();
        Vector3 w[4];
        rt.GetWorldCorners(w);
        EXPECT_NEAR(w[0].x, c.x0, 1e-3f) << c.what;
        EXPECT_NEAR(w[0].y, c.y0, 1e-3f) << c.what;
        EXPECT_NEAR(w[2].x, c.x1, 1e-3f) << c.what;
        EXPECT_NEAR(w[2].y, c.y1, 1e-3f) << c.what;
    }
}

TEST_F(UiTest, OffsetsRotationScaleAndMovesByTransformStayInStep) {
    auto& parent = Element("Parent", {400, 300});
    auto& rt = Element("Child", {0, 0}, {0, 0}, &parent.gameObject());
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    ui().LayoutNow();
    EXPECT_NEAR(rt.size().x, 360, 1e-4f);
    EXPECT_NEAR(rt.size().y, 240, 1e-4f);
    EXPECT_NEAR(rt.offsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(rt.offsetMax().y, -40, 1e-4f);

    // A tween or code moving the Transform moves the element and is kept by later layouts.
    Vector3 p = rt.transform().localPosition();
    rt.transform().SetLocalPosition(p + Vector3(15, 5, 0));
    ui().LayoutNow();
    ui().LayoutNow();
    EXPECT_NEAR(rt.transform().localPosition().x, p.x + 15, 1e-4f);
    EXPECT_NEAR(rt.offsetMin().x, 25, 1e-4f);

    // Scale and rotation come from the Transform and turn the corners about the pivot.
    auto& spin = Element("Spin", {100, 50});
    spin.transform().SetLocalEulerAngles({0, 0, 90});
    spin.transform().SetLocalScale({2, 2, 1});
    ui().LayoutNow();
    Vector3 w[4];
    spin.GetWorldCorners(w);
    float xs[4] = {w[0].x, w[1].x, w[2].x, w[3].x}, ys[4] = {w[0].y, w[1].y, w[2].y, w[3].y};
    EXPECT_NEAR(*std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4), 100, 1e-3f);
    EXPECT_NEAR(*std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4), 200, 1e-3f);
    Vector2 local;
    ASSERT_TRUE(spin.ScreenToLocal({360 + 40, 640 + 90}, local));  // near a rotated corner
    EXPECT_TRUE(spin.rect().Contains(local));
    EXPECT_FALSE(spin.ContainsScreenPoint({360 + 60, 640}));
}

TEST_F(UiTest, SafeAreaInsetsItsRectangle) {
    Screen::SetSafeArea({0, 100, 720, 1100});  // a notch of 100 px on top, 80 at the bottom
    auto& safe = Element("Safe", {0, 0});
    safe.gameObject().AddComponent<SafeArea>();
    ui().LayoutNow();
    Vector3 w[4];
    safe.GetWorldCorners(w);
    EXPECT_NEAR(w[0].y, 80, 1e-3f);
    EXPECT_NEAR(w[2].y, 1180, 1e-3f);
    EXPECT_NEAR(w[2].x, 720, 1e-3f);
}

TEST_F(UiTest, GridPlacesCellsRowByRowAndFitsItsContent) {
    auto& grid = Element("Grid", {320, 100});
    grid.anchorMin = grid.anchorMax = grid.pivot = {0, 1};
    auto& g = grid.gameObject().AddComponent<GridLayoutGroup>();
    g.cellSize = {100, 50};
    g.spacing = {10, 20};
    g.padding = {5, 0, 8, 0};
    g.fitContent = true;
    RectTransform* cells[5];
    for (int i = 0; i < 5; ++i)
        cells[i] = &Element("Cell" + std::to_string(i), {1, 1}, {}, &grid.gameObject());
    ui().LayoutNow();
    EXPECT_EQ(g.columns(), 2);  // 5 + 100 + 10 + 100 fits 320; a third column would not
    EXPECT_EQ(g.rows(), 3);
    EXPECT_NEAR(grid.size().y, 8 + 3 * 50 + 2 * 20, 1e-4f);
    // Cell 3 is row 1, column 1: its top-left is 5 + 110 right and 8 + 70 down from the grid's.
    Vector3 w[4], gw[4];
    cells[3]->GetWorldCorners(w);
    grid.GetWorldCorners(gw);
    EXPECT_NEAR(w[1].x - gw[1].x, 115, 1e-3f);
    EXPECT_NEAR(gw[1].y - w[1].y, 78, 1e-3f);
    EXPECT_NEAR(cells[3]->size().x, 100, 1e-4f);
    // An inactive child leaves no gap.
    cells[1]->gameObject().SetActive(false);
    ui().LayoutNow();
    cells[2]->GetWorldCorners(w);
    EXPECT_NEAR(w[1].x - gw[1].x, 115, 1e-3f);
}

// Headless, nothing draws: frames neither lay out nor build a draw list, yet a rectangle asked
// for is where a full layout puts it (with the grid's arrangement and the screen's size), and
// a press is hit-tested on a fresh layout.
TEST_F(UiTest, HeadlessFramesLayOutOnlyWhatIsAskedFor) {
    auto& panel = Element("Panel", {400, 300});
    panel.anchorMin = {0, 0};
    panel.anchorMax = {0, 0};
    panel.pivot = {0, 0};
    auto& grid = panel.gameObject().AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    Element("A", {10, 10}, {}, &panel.gameObject());
    auto& b = ImageElement("B", {10, 10}, {}, &panel.gameObject());
    int clicks = 0;
    b.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    for (int i = 0; i < 5; ++i)
        world.Step(1.0f / 60);
    EXPECT_EQ(ui().layoutCount(), 0);
    EXPECT_TRUE(ui().drawList().vertices.empty());

    Screen::SetSize(1080, 1920);  // the same shape, scale 1.5
    world.Step(1.0f / 60);
    Vector3 lazy[4];
    b.rectTransform().GetWorldCorners(lazy);
    EXPECT_EQ(ui().layoutCount(), 0);  // only B and those above it
    ui().LayoutNow();
    Vector3 full[4];
    b.rectTransform().GetWorldCorners(full);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(lazy[i].x, full[i].x, 1e-3f) << i;
        EXPECT_NEAR(lazy[i].y, full[i].y, 1e-3f) << i;
    }
    EXPECT_NEAR(full[2].x - full[0].x, 150, 1e-3f);  // a grid cell, scaled

    world.Step(1.0f / 60);
    const int before = ui().layoutCount();
    Vector3 c[4];
    b.rectTransform().GetWorldCorners(c);
    UiBot::ClickAt({(c[0].x + c[2].x) / 2, 1920 - (c[0].y + c[2].y) / 2});
    UiBot::Step(world);
    EXPECT_EQ(clicks, 1);
    EXPECT_GT(ui().layoutCount(), before);
}
