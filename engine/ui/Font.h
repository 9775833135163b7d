#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Bitmap.h"

namespace Engine::UI {

enum class HAlign : std::uint8_t { Left, Center, Right };

// How a string is rasterised: everything that changes its pixels.
struct TextStyle {
    int pixelSize = 24;
    int outlinePx = 0;    // width of the outline drawn around the glyphs, 0 for none
    int wrapWidthPx = 0;  // lines wrap at this width; 0 wraps only at line breaks
    HAlign align = HAlign::Left;
    float lineSpacing = 1;
    bool operator==(const TextStyle&) const = default;
};

// A string laid out in lines and rasterised: white glyphs (the colour comes from the draw
// list's vertex colour, so recolouring costs nothing) and, with an outline, the outline as a
// second white bitmap of the same size. Both carry `pad` pixels of margin on every side.
struct RenderedText {
    std::shared_ptr<Bitmap> fill;
    std::shared_ptr<Bitmap> outline;
    int width = 0, height = 0;  // of the bitmaps; 0 for an empty string
    int pad = 0;
    int lineCount = 0;
    int missingGlyphs = 0;  // characters the font has no glyph for
};
using RenderedTextPtr = std::shared_ptr<const RenderedText>;

// The UI font: the file set by SetFontPath, else the TOVU_FONT environment variable, else the
// file fontconfig finds for "WenQuanYi Micro Hei" (which has the Chinese glyphs).
namespace Fonts {
inline constexpr const char* kFamily = "WenQuanYi Micro Hei";
// Overrides the font file; an empty path returns to the default search.
void SetFontPath(std::string path);
// The file in use, or empty when no font can be found (texts then draw nothing, logged once).
std::string ResolvedFontPath();
bool HasGlyph(char32_t codepoint, int pixelSize);
}  // namespace Fonts

// Strings measured and rasterised once: later requests for the same string and style share
// the same pixels. Least recently used entries go when the cache is full (texts that still
// show one keep it alive).
class TextCache {
public:
    static TextCache& Instance();
    RenderedTextPtr Get(std::string_view text, const TextStyle& style);
    std::size_t size() const;
    std::uint64_t hits() const;
    std::uint64_t misses() const;
    void SetCapacity(std::size_t entries);
    void Clear();

    TextCache();
    ~TextCache();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine::UI
