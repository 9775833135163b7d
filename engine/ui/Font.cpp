/*
 * Turns strings into white bitmaps whose alpha holds the glyph coverage, and keeps the recent
 * ones. TextCache::Get looks up text and style together; on a miss Rasterise takes an open font
 * from FontState, splits the text into lines, measures them and draws fill and outline. FontState
 * picks the font file on first use and keeps one handle per size and outline. Changing the font
 * path has to empty both stores, as handles and bitmaps belong to the old file. The shared state
 * has no locks, so calls belong on one thread.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace Engine::UI {

namespace {

// A file can hold several faces; index picks one.
struct FontFile {
    std::string path;
    long index = 0;
};

std::optional<FontFile> FindWithFontconfig() {
    if (!FcInit())
        return std::nullopt;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(Fonts::kFamily));
    if (!pattern)
        return std::nullopt;
    // Both substitutions must run before the match: they add the configured aliases and fill in
    // defaults that FcFontMatch relies on.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<FontFile> out;
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The string belongs to the match pattern, so it is copied into the result before the
            // pattern is destroyed.
            out = FontFile{reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcFini();  // the lookup is made once; keep no fontconfig state around
    return out;
}

// Owns the open fonts (one per pixel size and outline) for the main thread.
class FontState {
public:
    static FontState& Get() {
        static FontState s;
        return s;
    }
    ~FontState() { CloseAll(); }

    // The open handles belong to the previous file and are closed first. Clearing the flags makes
    // the next File call choose again and lets new errors be logged. An empty path returns to the
    // environment variable or fontconfig.
    void SetOverride(std::string path) {
        CloseAll();
        override_ = std::move(path);
        resolved_ = false;
        warned_ = false;
    }

    const std::optional<FontFile>& File() {
        if (resolved_)
            return file_;
        // Set before the search, so a failure is remembered as well and its error is logged once,
        // not for every text.
        resolved_ = true;
        file_.reset();
        // The override comes first, then the environment variable, then fontconfig. A chosen path
        // that does not exist ends the search without trying fontconfig.
        std::string chosen = override_;
        if (chosen.empty())
            if (const char* env = std::getenv("TOVU_FONT"); env && *env)
                chosen = env;
        if (!chosen.empty()) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(chosen, ec))
                file_ = FontFile{chosen, 0};
            else
                Log::Error("font file \"{}\" does not exist; texts will be empty", chosen);
            return file_;
        }
        file_ = FindWithFontconfig();
        if (!file_)
            Log::Error("fontconfig finds no font for \"{}\"; texts will be empty", Fonts::kFamily);
        return file_;
    }

    // The handle stays owned by this class and is valid until SetOverride; callers must not close
    // it. Null means that no font is available. A failed open is not stored, so the next call
    // tries again, but only the first failure is logged.
    TTF_Font* Open(int pixelSize, int outline) {
        // Clamped before the key is made, so sizes 600 and 900 share the handle for 512.
        pixelSize = std::clamp(pixelSize, 1, 512);
        auto key = std::make_pair(pixelSize, outline);
        if (auto it = fonts_.find(key); it != fonts_.end())
            return it->second;
        const auto& f = File();
        if (!f)
            return nullptr;
        if (!TTF_WasInit() && TTF_Init() != 0) {
            if (!warned_)
                Log::Error("SDL_ttf cannot start: {}", TTF_GetError());
            warned_ = true;
            return nullptr;
        }
        TTF_Font* font = TTF_OpenFontIndex(f->path.c_str(), pixelSize, f->index);
        if (!font) {
            if (!warned_)
                Log::Error("cannot open font \"{}\": {}", f->path, TTF_GetError());
            warned_ = true;
            return nullptr;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        // The outline is a setting of the handle itself, which is why outlined and plain text need
        // separate ones.
        if (outline > 0)
            TTF_SetFontOutline(font, outline);
        fonts_[key] = font;
        return font;
    }

private:
    void CloseAll() {
        for (auto& [k, f] : fonts_)
            TTF_CloseFont(f);
        fonts_.clear();
    }
    std::string override_;
    std::optional<FontFile> file_;
    bool resolved_ = false;
    bool warned_ = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

// Decodes one code point; malformed bytes come out as U+FFFD, one byte at a time.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    // The caller must ensure i < s.size(). On return i has moved by at least one byte, so loops
    // over the text always end.
    auto b = static_cast<unsigned char>(s[i]);
    // The leading bits give the length; 0 marks a byte that cannot start a character. The bytes E4
    // B8 AD have length 3: 4, then 0x138, then 0x4E2D, and i moves by 3.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // A sequence cut off by the end of the text also counts as malformed, which keeps the reads
    // below inside the view.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 2) {
            // Skips only the first byte, so the one that broke the sequence is decoded afresh and
            // a valid character there is not lost.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += len;
    return cp;
}

bool IsWide(char32_t cp) {
    // One threshold for everything from the CJK radicals up. U+FFFD lies above it too, so lines
    // may also break around malformed bytes.
    return cp >= 0x2E80;
}
// Punctuation that must not start a line.
bool NoBreakBefore(char32_t cp) {
    static constexpr char32_t kList[] = {U'，', U'。', U'、', U'：', U'；', U'！', U'？',
                                         U'）', U'」', U'』', U'》', U'…',  U',',  U'.',
                                         U':',  U';',  U'!',  U'?',  U')'};
    return std::find(std::begin(kList), std::end(kList), cp) != std::end(kList);
}

// The end is exclusive, and a '\n' belongs to neither of the lines it separates.
struct Line {
    size_t begin, end;  // byte range
};

// Breaks `text` into lines no wider than `wrap` pixels (0: only at line breaks). Lines break
// after spaces and between wide (CJK) characters.
void BreakLines(TTF_Font* font, std::string_view text, int wrap, std::vector<Line>& lines) {
    // Fills each line as far as it goes, remembering the last place where a break is allowed and
    // the width up to there.
    size_t lineStart = 0, i = 0, lastBreak = std::string_view::npos;
    int width = 0, widthAtBreak = 0;
    char32_t prev = 0;
    while (i < text.size()) {
        size_t at = i;
        char32_t cp = NextCodepoint(text, i);
        if (cp == U'\n') {
            lines.push_back({lineStart, at});
            lineStart = i;
            width = 0;
            lastBreak = std::string_view::npos;
            prev = 0;
            continue;
        }
        // NoBreakBefore limits only the breaks beside wide characters; after a space a break is
        // allowed whatever follows.
        if (at > lineStart &&
            (prev == U' ' || ((IsWide(cp) || IsWide(prev)) && !NoBreakBefore(cp)))) {
            lastBreak = at;
            widthAtBreak = width;
        }
        int advance = 0;
        TTF_GlyphMetrics32(font, cp, nullptr, nullptr, nullptr, nullptr, &advance);
        // The test at > lineStart gives each line at least one character, even if that character
        // alone is wider than wrap.
        if (wrap > 0 && width + advance > wrap && at > lineStart) {
            // Without an allowed place, as in one long word, the line is cut right before the
            // character that does not fit.
            size_t cut = lastBreak != std::string_view::npos ? lastBreak : at;
            lines.push_back({lineStart, cut});
            // The text after the cut moves to the new line and keeps its width. With 10-pixel
            // characters and wrap 100, "aaaa bbbbbb" overflows at the last b: the cut is at byte
            // 5, and 100 - 50 = 50 pixels are carried over.
            width = cut == at ? 0 : width - widthAtBreak;
            lineStart = cut;
            lastBreak = std::string_view::npos;
        }
        width += advance;
        prev = cp;
    }
    // Runs even if nothing is left, so there is at least one line, and "a\n" gives two.
    lines.push_back({lineStart, text.size()});
    // Spaces where a line was broken do not count.
    for (auto& l : lines) {
        // Trimmed only after all breaks are set, so the widths measured later leave these spaces
        // out and alignment is not shifted by them.
        while (l.end > l.begin && text[l.end - 1] == ' ')
            --l.end;
        if (&l != &lines.front())
            while (l.begin < l.end && text[l.begin] == ' ')
                ++l.begin;
    }
}

// Copies the glyph coverage of `surface` into the alpha of `dst` at (x, y).
void BlitAlpha(SDL_Surface* surface, Bitmap& dst, int x, int y) {
    // Converting to a fixed byte order puts alpha at offset 3 of each pixel, whatever format the
    // renderer produced.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba)
        return;
    SDL_LockSurface(rgba);
    for (int row = 0; row < rgba->h; ++row) {
        int ty = y + row;
        if (ty < 0 || ty >= dst.height)
            continue;
        // Rows are stepped by pitch, as a surface may pad them beyond its width.
        const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch;
        for (int col = 0; col < rgba->w; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= dst.width)
                continue;
            std::uint8_t& a = dst.rgba[static_cast<size_t>((ty * dst.width + tx) * 4 + 3)];
            // Taking the larger value lets the boxes of neighbouring lines overlap: clear pixels
            // of one do not erase glyphs of the other.
            a = std::max(a, src[col * 4 + 3]);
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
}

// The resize leaves alpha at 0, so the bitmap starts fully clear but white, and BlitAlpha needs to
// write only coverage.
std::shared_ptr<Bitmap> WhiteBitmap(int w, int h) {
    auto b = std::make_shared<Bitmap>();
    b->width = w;
    b->height = h;
    b->rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < b->rgba.size(); i += 4)
        b->rgba[i] = b->rgba[i + 1] = b->rgba[i + 2] = 255;
    return b;
}

// Returns an object in every case; for empty text or without a font it has no bitmaps. Lines are
// measured first because the bitmap size and the alignment depend on the widest one.
RenderedTextPtr Rasterise(std::string_view text, const TextStyle& style) {
    auto out = std::make_shared<RenderedText>();
    if (text.empty())
        return out;
    FontState& fs = FontState::Get();
    TTF_Font* font = fs.Open(style.pixelSize, 0);
    if (!font)
        return out;
    // If this handle cannot be opened the fill is still drawn, without an outline.
    TTF_Font* outlineFont =
        style.outlinePx > 0 ? fs.Open(style.pixelSize, style.outlinePx) : nullptr;

    // Counts every occurrence, so a missing character used twice adds 2. Spaces and line breaks
    // need no glyph and are left out.
    for (size_t i = 0; i < text.size();) {
        char32_t cp = NextCodepoint(text, i);
        if (cp != U'\n' && cp != U' ' && !TTF_GlyphIsProvided32(font, cp))
            ++out->missingGlyphs;
    }
    std::vector<Line> lines;
    BreakLines(font, text, style.wrapWidthPx, lines);
    // At least 1, so each line starts below the one before it even with a tiny or negative
    // spacing.
    int skip =
        std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing)));
    int fontHeight = TTF_FontHeight(font);
    std::vector<int> widths(lines.size(), 0);
    std::string buf;
    int maxW = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        // SDL_ttf needs a terminated string, which a slice of the view is not; the buffer is
        // reused between lines.
        buf.assign(text.substr(lines[k].begin, lines[k].end - lines[k].begin));
        int w = 0, h = 0;
        if (!buf.empty())
            TTF_SizeUTF8(font, buf.c_str(), &w, &h);
        widths[k] = w;
        maxW = std::max(maxW, w);
    }
    int pad = style.outlinePx;
    int lineCount = static_cast<int>(lines.size());
    out->pad = pad;
    out->lineCount = lineCount;
    out->width = maxW + 2 * pad;
    // The last line needs the full font height and the others one skip each. Two lines with skip
    // 36, height 32 and pad 3 give 36 + 32 + 6 = 74.
    out->height = (lineCount - 1) * skip + fontHeight + 2 * pad;
    // Text of only spaces or line breaks gets no bitmap, but keeps its height and line count.
    if (maxW == 0) {
        out->width = 0;
        return out;
    }
    out->fill = WhiteBitmap(out->width, out->height);
    if (outlineFont)
        out->outline = WhiteBitmap(out->width, out->height);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t k = 0; k < lines.size(); ++k) {
        buf.assign(text.substr(lines[k].begin, lines[k].end - lines[k].begin));
        if (buf.empty())
            continue;
        int x = pad;
        if (style.align == HAlign::Center)
            x += (maxW - widths[k]) / 2;
        if (style.align == HAlign::Right)
            x += maxW - widths[k];
        int y = pad + static_cast<int>(k) * skip;
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, buf.c_str(), white)) {
            BlitAlpha(s, *out->fill, x, y);
            SDL_FreeSurface(s);
        }
        if (outlineFont)
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(outlineFont, buf.c_str(), white)) {
                // The outlined glyphs extend by the outline on every side, so their surface starts
                // that much further up and left to stay centred on the fill.
                BlitAlpha(s, *out->outline, x - pad, y - pad);
                SDL_FreeSurface(s);
            }
    }
    return out;
}

// Borrows the text so that a lookup copies nothing; the stored Key owns its text, as it outlives
// the caller's string.
struct KeyView {
    std::string_view text;
    TextStyle style;
};
struct Key {
    std::string text;
    TextStyle style;
};
struct KeyHash {
    using is_transparent = void;
    // Has to give the same value for a Key and a KeyView of equal content, which is why the Key
    // overload forwards here. With is_transparent on both functors, the map can be searched by
    // KeyView.
    size_t operator()(const KeyView& k) const {
        size_t h = std::hash<std::string_view>()(k.text);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(static_cast<size_t>(k.style.pixelSize));
        mix(static_cast<size_t>(k.style.outlinePx));
        mix(static_cast<size_t>(k.style.wrapWidthPx));
        mix(static_cast<size_t>(k.style.align));
        mix(std::hash<float>()(k.style.lineSpacing));
        return h;
    }
    size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.style}); }
};
struct KeyEq {
    using is_transparent = void;
    static KeyView V(const Key& k) { return {k.text, k.style}; }
    static KeyView V(const KeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        KeyView x = V(a), y = V(b);
        // Equality decides a match; a style field missing from the hash would only cause more
        // collisions.
        return x.text == y.text && x.style == y.style;
    }
};

}  // namespace

void Fonts::SetFontPath(std::string path) {
    FontState::Get().SetOverride(std::move(path));
    // The cached bitmaps were drawn with the old font and would otherwise still be returned.
    TextCache::Instance().Clear();
}

std::string Fonts::ResolvedFontPath() {
    const auto& f = FontState::Get().File();
    return f ? f->path : std::string();
}

// Opens the font at this size if needed, and the handle then stays open. Without a font the answer
// is false.
bool Fonts::HasGlyph(char32_t cp, int pixelSize) {
    TTF_Font* font = FontState::Get().Open(pixelSize, 0);
    return font && TTF_GlyphIsProvided32(font, cp);
}

// The list runs from the most to the least recently used entry, and the map points to its nodes.
// Both must hold the same keys.
struct TextCache::Impl {
    using Lru = std::list<std::pair<Key, RenderedTextPtr>>;
    Lru lru;
    std::unordered_map<Key, Lru::iterator, KeyHash, KeyEq> map;
    std::size_t capacity = 256;  // a screenful of labels many times over
    std::uint64_t hits = 0, misses = 0;
};

TextCache::TextCache() : impl_(std::make_unique<Impl>()) {}
TextCache::~TextCache() = default;

TextCache& TextCache::Instance() {
    static TextCache cache;
    return cache;
}

RenderedTextPtr TextCache::Get(std::string_view text, const TextStyle& style) {
    Impl& m = *impl_;
    if (auto it = m.map.find(KeyView{text, style}); it != m.map.end()) {
        ++m.hits;
        // Splicing moves the node without copying it, so the iterator stored in the map stays
        // valid.
        if (it->second != m.lru.begin())
            m.lru.splice(m.lru.begin(), m.lru, it->second);
        return it->second->second;
    }
    ++m.misses;
    RenderedTextPtr r = Rasterise(text, style);
    m.lru.emplace_front(Key{std::string(text), style}, r);
    m.map.emplace(m.lru.front().first, m.lru.begin());
    while (m.lru.size() > m.capacity) {
        // The map entry goes first because its key is read from the list node. The new entry is at
        // the front and the capacity is at least 1, so it is not the one dropped.
        m.map.erase(m.lru.back().first);
        m.lru.pop_back();
    }
    return r;
}

std::size_t TextCache::size() const {
    return impl_->lru.size();
}
std::uint64_t TextCache::hits() const {
    return impl_->hits;
}
std::uint64_t TextCache::misses() const {
    return impl_->misses;
}
void TextCache::SetCapacity(std::size_t n) {
    // A minimum of 1 keeps the entry that Get has just added. Lowering the capacity drops the
    // oldest entries at once.
    impl_->capacity = std::max<std::size_t>(n, 1);
    while (impl_->lru.size() > impl_->capacity) {
        impl_->map.erase(impl_->lru.back().first);
        impl_->lru.pop_back();
    }
}
// The hit and miss counts carry on.
void TextCache::Clear() {
    impl_->map.clear();
    impl_->lru.clear();
}

}  // namespace Engine::UI
