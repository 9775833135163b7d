/*
 * Builds draw lists from small canvases and checks the vertices, texture coordinates and commands
 * that come out. Elements are placed in canvas units around the centre with y up, whereas the list
 * holds screen pixels with y down from the top left. At the 720 x 1280 size used here one unit is
 * one pixel, so expected positions can be worked out by hand. The list is built again after each
 * change to an image, before its geometry is read.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// Makes an opaque white bitmap, four bytes to a pixel, so a size of 64 gives 16384 bytes.
std::shared_ptr<Bitmap> Square(int size, Vector4 = {}) {
    auto b = std::make_shared<Bitmap>();
    b->width = b->height = size;
    b->rgba.assign(static_cast<size_t>(size * size * 4), 255);
    return b;
}
}  // namespace

TEST_F(UiTest, ColourImageIsOneQuadInScreenPixelsWithGroupAlpha) {
    auto& img = ImageElement("Box", {100, 50}, {100, 200});
    img.color = {1, 0, 0, 0.8f};
    img.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    const DrawList2D& list = ui().BuildDrawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, nullptr);
    // Two triangles share the four corners, hence six indices.
    EXPECT_EQ(list.commands[0].indexCount, 6u);
    EXPECT_FALSE(list.commands[0].clip.enabled());
    // Centre (460, 840) y up = (460, 440) top-left; corners clockwise from the top left.
    EXPECT_EQ(list.vertices[0].position, Vector2(410, 415));
    EXPECT_EQ(list.vertices[1].position, Vector2(510, 415));
    EXPECT_EQ(list.vertices[2].position, Vector2(510, 465));
    EXPECT_EQ(list.vertices[3].position, Vector2(410, 465));
    EXPECT_EQ(list.vertices[0].uv, Vector2(0, 0));
    EXPECT_EQ(list.vertices[2].uv, Vector2(1, 1));
    // The image's alpha is multiplied by the group's: 0.8 * 0.5 = 0.4. Red stays at 1, so colour
    // is not premultiplied.
    EXPECT_NEAR(list.vertices[0].color.a, 0.4f, 1e-6f);
    EXPECT_EQ(list.vertices[0].color.r, 1);

    img.gameObject().GetComponent<CanvasGroup>()->alpha = 0;  // fully faded: nothing drawn
    EXPECT_TRUE(ui().BuildDrawList().vertices.empty());
}

TEST_F(UiTest, FilledImagesShowTheirFractionAndSlicedKeepBorders) {
    auto sprite = Sprites::FromBitmap("sq", Square(64), {16, 16, 16, 16});
    auto& bar = ImageElement("Bar", {200, 20});
    bar.sprite = sprite;
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.SetFillAmount(0.7f);
    DrawList2D list = ui().BuildDrawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    // 0.7 of the 200-unit width is 140, and the texture is cut at the same fraction instead of
    // being squeezed.
    EXPECT_NEAR(list.vertices[1].position.x - list.vertices[0].position.x, 140, 1e-3f);
    EXPECT_NEAR(list.vertices[1].uv.x, 0.7f, 1e-6f);
    EXPECT_EQ(list.commands[0].texture, sprite->texture.get());

    bar.fillOrigin = 1;  // from the right
    list = ui().BuildDrawList();
    // The bar is centred on 360, so its right edge stays at 460 and the left edge moves in,
    // dropping the first 0.3 of the texture.
    EXPECT_NEAR(list.vertices[1].position.x, 460, 1e-3f);
    EXPECT_NEAR(list.vertices[0].uv.x, 0.3f, 1e-6f);

    // Radial: a quarter from the bottom, clockwise, is the fan centre, bottom middle, the
    // bottom-left corner and the middle of the left edge.
    bar.rectTransform().sizeDelta = {100, 100};
    bar.fillMethod = Image::FillMethod::Radial360;
    bar.fillOrigin = 0;
    bar.SetFillAmount(0.25f);
    list = ui().BuildDrawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    // A fan of one centre and three rim points is two triangles.
    EXPECT_EQ(list.indices.size(), 6u);
    auto near = [](Vector2 a, Vector2 b) { return glm::length(a - b) < 1e-3f; };
    EXPECT_TRUE(near(list.vertices[0].position, {360, 640}));
    EXPECT_TRUE(near(list.vertices[1].position, {360, 690}));
    EXPECT_TRUE(near(list.vertices[2].position, {310, 690}));
    EXPECT_TRUE(near(list.vertices[3].position, {310, 640}));
    bar.SetFillAmount(0.7f);
    // 0.7 of a turn is 252 degrees. From the bottom middle the corners come at 45, 135, 225 and
    // 315, so three are passed; the centre, the start and the end point make up the rest.
    EXPECT_EQ(ui().BuildDrawList().vertices.size(), 2u + 3u + 1u);  // three corners passed
    bar.SetFillAmount(0);
    EXPECT_TRUE(ui().BuildDrawList().vertices.empty());

    // Sliced: nine quads whose corner cells keep the 16-unit borders.
    bar.type = Image::Type::Sliced;
    bar.rectTransform().sizeDelta = {300, 100};
    list = ui().BuildDrawList();
    // Nine cells of four vertices each; neighbouring cells do not share any.
    ASSERT_EQ(list.vertices.size(), 36u);
    EXPECT_NEAR(list.vertices[1].position.x - list.vertices[0].position.x, 16, 1e-3f);
    // The 16-pixel border is a quarter of the 64-pixel sprite, however far the image is stretched.
    EXPECT_NEAR(list.vertices[1].uv.x, 0.25f, 1e-6f);
}
