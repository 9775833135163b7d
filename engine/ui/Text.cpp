/*
 * Draws a string as one pre-rendered bitmap, with optional shadow and outline quads beneath it.
 * Populate asks Rasterise for the bitmap at the canvas scale; StyleFor converts canvas units to
 * pixels, and the TextCache is asked again only when the text or that style changes. Sizes then go
 * back to canvas units for placing the quads.
 */
#include "engine/ui/Text.h"

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace Engine::UI {

Text::Text() {
    raycastTarget = false;
}

void Text::Load(FieldReader& f) {
    Graphic::Load(f);
    std::string s;
    if (f.Read("text", s))
        SetText(s);
    f.Read("fontSize", fontSize);
    f.Read("wrap", wrap);
    f.Read("lineSpacing", lineSpacing);
    f.Read("outlineColor", outlineColor);
    f.Read("outlineWidth", outlineWidth);
    f.Read("shadowColor", shadowColor);
    f.Read("shadowDistance", shadowDistance);
    if (f.Read("alignment", s)) {
        // The order must match TextAnchor, since the index is cast to it. Layout also relies on
        // rows of three: MiddleRight is 5, so column 2 and row 1.
        static constexpr std::array<const char*, 9> kNames{
            "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
            "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
        bool found = false;
        for (size_t i = 0; i < kNames.size(); ++i)
            if (s == kNames[i]) {
                alignment = static_cast<TextAnchor>(i);
                found = true;
            }
        if (!found)
            f.Error("alignment", "unknown value \"" + s + "\"");
    }
    if (fontSize < 1) {
        f.Error("fontSize", "must be at least 1");
        fontSize = 1;
    }
}

void Text::SetText(std::string_view s) {
    if (s == text_)
        return;
    text_.assign(s);
    dirty_ = true;
}

TextStyle Text::StyleFor(float scale) const {
    TextStyle st;
    // Font size 20 at scale 1.5 gives 30 pixels. A thin outline of 0.2 would round to 0, so it is
    // held at one pixel.
    st.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    st.outlinePx =
        outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * scale))) : 0;
    st.wrapWidthPx = 0;
    if (wrap && rect_) {
        float w = rect_->rect().width * scale;
        st.wrapWidthPx = w >= 1 ? static_cast<int>(std::ceil(w)) : 0;
    }
    int col = static_cast<int>(alignment) % 3;
    st.align = col == 0 ? HAlign::Left : col == 1 ? HAlign::Center : HAlign::Right;
    st.lineSpacing = lineSpacing;
    return st;
}

const RenderedTextPtr& Text::Rasterise(float scale) {
    // Called ahead of StyleFor, which leaves wrapping out while rect_ is null.
    rectTransform();
    TextStyle st = StyleFor(scale);
    if (dirty_ || !rendered_ || !(st == renderedStyle_)) {
        rendered_ = TextCache::Instance().Get(text_, st);
        renderedStyle_ = st;
        dirty_ = false;
    }
    lastScale_ = scale;
    return rendered_;
}

// Measures the text unwrapped, at the scale last drawn, by switching wrap off just while the style
// is built. The result includes the outline margin and leaves the drawn bitmap alone.
Vector2 Text::preferredSize() {
    bool w = wrap;
    wrap = false;
    TextStyle st = StyleFor(lastScale_);
    wrap = w;
    RenderedTextPtr r = TextCache::Instance().Get(text_, st);
    return Vector2(r->width, r->height) / lastScale_;
}

void Text::Populate(UiDrawContext& ctx) {
    const RenderedTextPtr& r = Rasterise(ctx.scale);
    if (!r || !r->fill)
        return;
    const UiRect& box = rectTransform().rect();
    Vector2 size = Vector2(r->width, r->height) / ctx.scale;
    float padUnits = r->pad / ctx.scale;
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // The glyph block (without the outline margin) aligns with the box; the margin hangs out.
    Vector2 inner = size - Vector2(2 * padUnits);
    // The column factor is 0, 0.5 or 1. A box from -100 to 100 with text 80 wide, right aligned,
    // starts the text at 20; a margin of 2 puts the quad at 18.
    float x = box.x + (box.width - inner.x) * (col * 0.5f) - padUnits;
    float yTop = box.y + box.height - (box.height - inner.y) * (row * 0.5f) + padUnits;
    UiRect quad{x, yTop - size.y, size.x, size.y};
    const UiRect uv{0, 0, 1, 1};
    // The shadow takes the outline's shape when there is one, so it matches the full width of the
    // letters.
    const Bitmap* under = r->outline ? r->outline.get() : r->fill.get();
    if (shadowColor.a > 0 && shadowDistance != Vector2(0, 0)) {
        UiRect s = quad;
        s.x += shadowDistance.x;
        s.y += shadowDistance.y;
        Color c = shadowColor;
        // Shadow and outline take on the text's own alpha, so the parts fade together.
        c.a *= tint.a * color.a;
        ctx.Quad(rectTransform(), s, uv, c, under);
    }
    if (r->outline) {
        Color c = outlineColor;
        c.a *= tint.a * color.a;
        ctx.Quad(rectTransform(), quad, uv, c, r->outline.get());
    }
    ctx.Quad(rectTransform(), quad, uv, finalColor(1), r->fill.get());
}

}  // namespace Engine::UI
