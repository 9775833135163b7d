// Lays screenshots out in a grid, each scaled to one tile width with its name under it, and
// saves the sheet as PNG, so a whole gallery can be looked over at once:
//   contactsheet out.png <columns> <tile width> name=shot.png ...
// A shot that cannot be read gets a dark tile with its name and the reason, and the tool
// reports it and fails at the end; the rest of the sheet is still written.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"
#include "engine/render/BitmapIO.h"
#include "engine/ui/Font.h"

namespace {

struct Tile {
    std::string name;
    std::string file;
};

// kGap is left around and between the tiles; kCaption is the strip reserved under a tile for its
// name.
constexpr int kGap = 12;
constexpr int kCaption = 34;

// True when the whole text is a positive decimal int. The end check rejects "12px", and an empty
// text, "0", "-3" or a number too large for int fails as well. `out` may already hold a value when
// this returns false.
bool ParseInt(const char* text, int& out) {
    const std::string s(text);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out > 0;
}

// Clips the rectangle to the bitmap on all four sides, so it may reach past the edges.
void Fill(Engine::Bitmap& b, int x0, int y0, int w, int h, const std::uint8_t (&c)[3]) {
    for (int y = std::max(0, y0); y < std::min(b.height, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(b.width, x0 + w); ++x) {
            std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
}

// Box-filtered copy of `src` into a w x h rectangle of `dst` at (x0, y0).
void Scaled(const Engine::Bitmap& src, Engine::Bitmap& dst, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A target pixel averages the source columns from sx0 up to, but not including, sx1.
            // Shrinking 400 columns to 100, x = 3 takes columns 12 to 15. When enlarging, both
            // ends can round to the same column, so max keeps one source pixel in the range; that
            // also keeps n above zero for the division below.
            const int sx0 = x * src.width / w, sx1 = std::max(sx0 + 1, (x + 1) * src.width / w);
            const int sy0 = y * src.height / h, sy1 = std::max(sy0 + 1, (y + 1) * src.height / h);
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n) {
                    const std::uint8_t* p =
                        &src.rgba[(static_cast<std::size_t>(sy) * src.width + sx) * 4];
                    sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
                }
            // There is no clipping here, unlike in Fill: the rectangle must lie inside dst. main
            // sizes the sheet so that it does.
            std::uint8_t* q =
                &dst.rgba[(static_cast<std::size_t>(y0 + y) * dst.width + x0 + x) * 4];
            for (int k = 0; k < 3; ++k)
                q[k] = static_cast<std::uint8_t>(sum[k] / n);
            // The source's alpha plays no part; its colours are averaged as stored.
            q[3] = 255;
        }
}

// White text blended onto the sheet with the glyphs' coverage.
void Caption(Engine::Bitmap& dst, int x0, int y0, int maxWidth, const std::string& text) {
    Engine::UI::TextStyle style;
    style.pixelSize = 20;
    Engine::UI::RenderedTextPtr r = Engine::UI::TextCache::Instance().Get(text, style);
    if (!r || !r->fill)
        return;
    const Engine::Bitmap& g = *r->fill;
    // Stopping at maxWidth cuts a long name at its tile's edge, so it does not run into the next
    // caption.
    for (int y = 0; y < g.height && y0 + y < dst.height; ++y)
        for (int x = 0; x < std::min(g.width, maxWidth) && x0 + x < dst.width; ++x) {
            // Just the alpha of the rendered text is read, as coverage.
            const std::uint8_t a = g.rgba[(static_cast<std::size_t>(y) * g.width + x) * 4 + 3];
            std::uint8_t* q =
                &dst.rgba[(static_cast<std::size_t>(y0 + y) * dst.width + x0 + x) * 4];
            // Mixes towards 240 by coverage: over a background of 24, a = 128 gives (24 * 127 +
            // 240 * 128) / 255 = 132, and a = 0 leaves the pixel alone.
            for (int k = 0; k < 3; ++k)
                q[k] = static_cast<std::uint8_t>((q[k] * (255 - a) + 240 * a) / 255);
        }
}

}  // namespace

int main(int argc, char** argv) {
    int columns = 0, tileWidth = 0;
    if (argc < 5 || !ParseInt(argv[2], columns) || !ParseInt(argv[3], tileWidth)) {
        std::fprintf(stderr,
                     "usage: contactsheet out.png <columns> <tile width> name=shot.png ...\n");
        return 2;
    }
    std::vector<Tile> tiles;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        // Splits at the first '=', so the path may contain more of them, but the name may not.
        const auto eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "contactsheet: \"%s\" is not name=file.png\n", arg.c_str());
            return 2;
        }
        tiles.push_back({arg.substr(0, eq), arg.substr(eq + 1)});
    }
    std::vector<std::optional<Engine::Bitmap>> shots;
    int tileHeight = tileWidth * 16 / 9;  // portrait, unless the shots say otherwise
    int failed = 0;
    std::vector<std::string> why(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // A failed load still adds an empty entry, which keeps shots, tiles and why in step by
        // index.
        shots.push_back(Engine::LoadBitmap(tiles[i].file, &why[i]));
        if (!shots.back()) {
            std::fprintf(stderr, "contactsheet: %s: %s\n", tiles[i].file.c_str(), why[i].c_str());
            ++failed;
        } else if (i == 0 || !shots.front()) {
            // If the first shot can be read, its proportions set the height of the whole sheet's
            // tiles, and shots of another shape are stretched to fit. A 1080 x 1920 shot at tile
            // width 270 gives 1920 * 270 / 1080 = 480. The max avoids dividing by a zero width.
            tileHeight = shots.back()->height * tileWidth / std::max(1, shots.back()->width);
        }
    }
    const int n = static_cast<int>(tiles.size());
    // Rounds up: 7 tiles in 3 columns need (7 + 2) / 3 = 3 rows.
    const int rows = (n + columns - 1) / columns;
    // With fewer tiles than columns the sheet shrinks to the tiles there are.
    const int cols = std::min(columns, n);
    Engine::Bitmap sheet;
    // One gap on the left plus one after each column: 3 columns of 270 make 12 + 3 * 282 = 858.
    sheet.width = kGap + cols * (tileWidth + kGap);
    sheet.height = kGap + rows * (tileHeight + kCaption + kGap);
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width) * sheet.height * 4, 255);
    const std::uint8_t background[3] = {24, 26, 32}, missing[3] = {70, 30, 34};
    Fill(sheet, 0, 0, sheet.width, sheet.height, background);
    for (int i = 0; i < n; ++i) {
        const int x = kGap + (i % columns) * (tileWidth + kGap);
        const int y = kGap + (i / columns) * (tileHeight + kCaption + kGap);
        const auto& shot = shots[static_cast<std::size_t>(i)];
        if (shot)
            Scaled(*shot, sheet, x, y, tileWidth, tileHeight);
        else
            Fill(sheet, x, y, tileWidth, tileHeight, missing);
        std::string caption = tiles[static_cast<std::size_t>(i)].name;
        if (!shot)
            caption += " (missing)";
        Caption(sheet, x, y + tileHeight + 4, tileWidth, caption);
    }
    std::string error;
    if (!Engine::SavePng(sheet, argv[1], &error)) {
        std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %d shots, %d x %d\n", argv[1], n, sheet.width, sheet.height);
    return failed ? 1 : 0;
}
