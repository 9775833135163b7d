/*
 * Follows a text from string and style to pixels, then to quads in the draw list. TextCache and
 * Fonts are shared by the whole process, so the tests compare hit and miss counts as differences
 * from a value read just before, and the test that changes the font path sets it again before it
 * ends.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

using namespace Engine;
using namespace Engine::UI;

namespace {
// Counts the pixels in columns x0 to x1 - 1, over all rows, whose alpha is above 64. Alpha is the
// fourth of four bytes: in a bitmap 10 wide, pixel (2, 1) has it at (10 + 2) * 4 + 3 = 51. Nothing
// is bounds-checked, so x1 must not exceed the width.
int CoveredPixels(const Bitmap& b, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = x0; x < x1; ++x)
            n += b.rgba[static_cast<size_t>((y * b.width + x) * 4 + 3)] > 64;
    return n;
}
}  // namespace

TEST(Text, ChineseGlyphsRenderAndTheCacheServesRepeats) {
    ASSERT_FALSE(Fonts::ResolvedFontPath().empty()) << "no UI font found";
    TextStyle style;
    style.pixelSize = 32;
    const char* label = "攻击力：";
    RenderedTextPtr r = TextCache::Instance().Get(label, style);
    ASSERT_TRUE(r->fill);
    EXPECT_EQ(r->missingGlyphs, 0);
    EXPECT_EQ(r->lineCount, 1);
    // Four full-width characters side by side: each quarter of the first three holds ink.
    EXPECT_GT(r->width, 3 * 28);
    int quarter = r->width / 4;
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(CoveredPixels(*r->fill, i * quarter, (i + 1) * quarter), 40) << "glyph " << i;

    auto hits = TextCache::Instance().hits();
    EXPECT_EQ(TextCache::Instance().Get(label, style).get(), r.get());
    EXPECT_EQ(TextCache::Instance().hits(), hits + 1);
    // The pixel size is part of what the cache looks up, so one pixel more must give another
    // result.
    style.pixelSize = 33;
    EXPECT_NE(TextCache::Instance().Get(label, style).get(), r.get());
}

TEST(Text, LinesWrapBetweenChineseCharactersAndAtSpaces) {
    TextStyle style;
    style.pixelSize = 20;
    style.wrapWidthPx = 90;  // about four 20-px characters
    // Nine characters at four to a line need three lines: 4 + 4 + 1, or 3 + 4 + 2 when the comma
    // takes its neighbour down with it.
    RenderedTextPtr cjk = TextCache::Instance().Get("寻找宝箱，收集钥匙", style);
    EXPECT_EQ(cjk->lineCount, 3);  // the comma stays with the character before it
    EXPECT_LE(cjk->width, 90 + 20);
    RenderedTextPtr words = TextCache::Instance().Get("one two three four", style);
    EXPECT_GE(words->lineCount, 2);
    EXPECT_EQ(TextCache::Instance().Get("a\nb\n\nc", TextStyle{}).get()->lineCount, 4);
    // Malformed UTF-8 comes out as replacement characters, never a crash.
    EXPECT_EQ(TextCache::Instance().Get("bad \xff\xfe bytes \xe6\x94", TextStyle{})->lineCount, 1);
    EXPECT_EQ(TextCache::Instance().Get("", TextStyle{})->width, 0);
}

TEST_F(UiTest, TextDrawsAlignedWithOutlineAndShadowAndRasterisesOnce) {
    auto& rt = Element("Label", {400, 100});
    auto& t = rt.gameObject().AddComponent<Text>();
    t.SetText("攻击力：12");
    t.fontSize = 30;
    t.color = Color::Red();
    t.alignment = TextAnchor::MiddleCenter;
    t.outlineWidth = 2;
    t.shadowDistance = {3, -3};
    const DrawList2D& list = ui().BuildDrawList();
    // Shadow, outline, then the glyphs, each a textured quad.
    ASSERT_EQ(list.vertices.size(), 12u);
    // With four vertices per quad, 0 to 3 are the shadow, 4 to 7 the outline and 8 to 11 the
    // glyphs. Vertices 8 and 10 are opposite corners, so their midpoint is the quad's centre.
    EXPECT_EQ(list.vertices[8].color, Color::Red());
    EXPECT_EQ(list.vertices[4].color, t.outlineColor);
    const RenderedTextPtr& r = t.rendered();
    ASSERT_TRUE(r && r->fill && r->outline);
    EXPECT_EQ(list.commands.back().texture, r->fill.get());
    // Centred on the label's centre (360, 640).
    Vector2 mid = (list.vertices[8].position + list.vertices[10].position) * 0.5f;
    EXPECT_NEAR(mid.x, 360, 1.0f);
    EXPECT_NEAR(mid.y, 640, 1.0f);

    auto misses = TextCache::Instance().misses();
    ui().BuildDrawList();
    ui().BuildDrawList();
    EXPECT_EQ(TextCache::Instance().misses(), misses);
    t.color = Color::Blue();  // recolouring reuses the pixels
    ui().BuildDrawList();
    EXPECT_EQ(TextCache::Instance().misses(), misses);
    // New text costs a single miss, although it is drawn as three layers.
    t.SetText("攻击力：13");
    ui().BuildDrawList();
    EXPECT_EQ(TextCache::Instance().misses(), misses + 1);
}

TEST(Text, AMissingFontFileIsReportedAndTextsStayEmpty) {
    LogCapture log;
    Fonts::SetFontPath("/nonexistent/font.ttf");
    EXPECT_TRUE(Fonts::ResolvedFontPath().empty());
    // Get still returns a result here, but one with a null fill, so users must test fill before
    // reading pixels.
    EXPECT_FALSE(TextCache::Instance().Get("abc", TextStyle{})->fill);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/font.ttf"));
    Fonts::SetFontPath("");
    EXPECT_FALSE(Fonts::ResolvedFontPath().empty());
}
