/*
 * Draws a sprite or a flat colour into the element's rectangle, whole, in nine slices or partly
 * filled. Populate settles the texture, colour and aspect-corrected rectangle once, then hands
 * them to one of three drawing methods, which emit quads or, for a radial fill, a triangle fan.
 * DrawSimple is also the fallback when slicing has no sprite or texture and when a radial fill is
 * complete. Texture coordinates are y up throughout and are flipped by the draw context.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace Engine::UI {

namespace {
// The position of a name in the array becomes the enum value, so the names must be listed in the
// order the enumerators are declared. A missing key or an unknown name leaves `out` unchanged, and
// the unknown name is reported.
template <class E, std::size_t N>
void ReadEnum(FieldReader& f, std::string_view key, const std::array<const char*, N>& names,
              E& out) {
    std::string s;
    if (!f.Read(key, s))
        return;
    for (std::size_t i = 0; i < N; ++i)
        if (s == names[i]) {
            out = static_cast<E>(i);
            return;
        }
    f.Error(key, "unknown value \"" + s + "\"");
}
}  // namespace

void Image::Load(FieldReader& f) {
    Graphic::Load(f);
    std::string path;
    if (f.Read("sprite", path) && !path.empty())
        sprite = Sprites::Load(path);
    ReadEnum(f, "imageType", std::array{"Simple", "Sliced", "Filled"}, type);
    ReadEnum(f, "fillMethod", std::array{"Horizontal", "Vertical", "Radial360"}, fillMethod);
    float fill = 1;
    // Goes through the setter so that the value is clamped to 0..1, which DrawFilled relies on
    // when it crops.
    if (f.Read("fillAmount", fill))
        SetFillAmount(fill);
    f.Read("fillOrigin", fillOrigin);
    f.Read("fillClockwise", fillClockwise);
    f.Read("preserveAspect", preserveAspect);
    f.Read("border", border);
    f.Read("nativeSize", nativeOnAwake_);
}

void Image::Awake() {
    Graphic::Awake();
    // Must follow Graphic::Awake, which makes sure that there is a rectangle to size.
    if (nativeOnAwake_)
        SetNativeSize();
}

void Image::SetNativeSize() {
    const SpritePtr& s = activeSprite();
    if (!s)
        return;
    RectTransform& rt = rectTransform();
    // The anchors are brought together first, because sizeDelta is the size itself only when they
    // coincide; with spread anchors it would be added to the span between them.
    rt.anchorMax = rt.anchorMin;
    rt.sizeDelta = {s->width(), s->height()};
    if (rt.laidOut())
        rt.SetSize(rt.sizeDelta);
}

void Image::Populate(UiDrawContext& ctx) {
    const SpritePtr& s = activeSprite();
    const Bitmap* tex = s && s->texture ? s->texture.get() : nullptr;
    // The opacity passed is 1 because Quad and Fan multiply by the context's alpha; passing that
    // alpha here would apply it twice.
    Color c = finalColor(1);
    if (c.a <= 0)
        return;
    UiRect r = rectTransform().rect();
    if (preserveAspect && s && s->height() > 0 && r.height > 0) {
        float aspect = s->width() / s->height();
        // Shrinks the side that is too long and shares the spare space by the pivot. A square
        // sprite in a 200 by 100 rectangle becomes 100 wide, and a pivot of 0.5 moves its left
        // edge by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * rectTransform().pivot.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * rectTransform().pivot.y;
            r.height = h;
        }
    }
    switch (type) {
        case Type::Simple:
            DrawSimple(ctx, r, tex, c);
            break;
        case Type::Sliced:
            DrawSliced(ctx, r, tex, c);
            break;
        case Type::Filled:
            DrawFilled(ctx, r, tex, c);
            break;
    }
}

void Image::DrawSimple(UiDrawContext& ctx, const UiRect& r, const Bitmap* tex, const Color& c) {
    ctx.Quad(rectTransform(), r, {0, 0, 1, 1}, c, tex);
}

void Image::DrawSliced(UiDrawContext& ctx, const UiRect& r, const Bitmap* tex, const Color& c) {
    const SpritePtr& s = activeSprite();
    if (!s || !tex)
        return DrawSimple(ctx, r, tex, c);
    // Only border.x is tested, so an override replaces all four sides together.
    Vector4 b = border.x >= 0 ? border : s->border;  // left, bottom, right, top
    float sw = s->width(), sh = s->height();
    // Borders shrink together when the rectangle is smaller than both of them.
    float kx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    // Two borders of 20 in a height of 30 scale by 0.75 to 15 each; the middle row then has no
    // height and Quad skips it.
    float ky = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    const float xs[4] = {r.x, r.x + b.x * kx, r.x + r.width - b.z * kx, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y * ky, r.y + r.height - b.w * ky, r.y + r.height};
    // Texture cuts use the unscaled borders, so a shrunken border still shows its whole part of
    // the sprite, only squeezed.
    const float us[4] = {0, b.x / sw, 1 - b.z / sw, 1};
    const float vs[4] = {0, b.y / sh, 1 - b.w / sh, 1};
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi) {
            UiRect cell{xs[xi], ys[yi], xs[xi + 1] - xs[xi], ys[yi + 1] - ys[yi]};
            UiRect uv{us[xi], vs[yi], us[xi + 1] - us[xi], vs[yi + 1] - vs[yi]};
            ctx.Quad(rectTransform(), cell, uv, c, tex);
        }
}

void Image::DrawFilled(UiDrawContext& ctx, const UiRect& r, const Bitmap* tex, const Color& c) {
    float f = fillAmount_;
    if (f <= 0)
        return;
    if (fillMethod == FillMethod::Horizontal) {
        // The rectangle and the texture are cropped by the same fraction, so the picture is
        // revealed rather than squashed. For width 200 and amount 0.25 with origin 1, the part is
        // 50 wide, starts 150 in, and samples from u 0.75.
        UiRect part = r, uv{0, 0, 1, 1};
        part.width = r.width * f;
        uv.width = f;
        if (fillOrigin == 1) {
            part.x = r.x + r.width - part.width;
            uv.x = 1 - f;
        }
        return ctx.Quad(rectTransform(), part, uv, c, tex);
    }
    if (fillMethod == FillMethod::Vertical) {
        UiRect part = r, uv{0, 0, 1, 1};
        part.height = r.height * f;
        uv.height = f;
        if (fillOrigin == 1) {
            part.y = r.y + r.height - part.height;
            uv.y = 1 - f;
        }
        return ctx.Quad(rectTransform(), part, uv, c, tex);
    }
    if (f >= 1)
        return DrawSimple(ctx, r, tex, c);
    // Radial: a fan from the centre through the rectangle's edge, from the origin direction
    // sweeping f * 360 degrees. Directions are worked out on the unit square and stretched.
    static constexpr Vector2 kOrigins[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    Vector2 origin = kOrigins[std::clamp(fillOrigin, 0, 3)];
    float sign = fillClockwise ? -1.0f : 1.0f;  // y up: clockwise turns negative
    float sweep = f * 360.0f;
    auto dirAt = [&](float deg) {
        float a = sign * deg * Mathf::Deg2Rad;
        Vector2 d(origin.x * std::cos(a) - origin.y * std::sin(a),
                  origin.x * std::sin(a) + origin.y * std::cos(a));
        // Dividing by the larger component stretches the direction to the edge: at 45 degrees
        // (0.707, 0.707) becomes (1, 1).
        return d / std::max(std::fabs(d.x), std::fabs(d.y));  // onto the square's edge
    };
    // Angles of the square's corners measured from the origin in the sweep direction.
    std::array<float, 4> corners{};
    static constexpr Vector2 kCorners[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        float a0 = std::atan2(origin.y, origin.x), a1 = std::atan2(kCorners[i].y, kCorners[i].x);
        float d = (a1 - a0) * Mathf::Rad2Deg * sign;
        // Wrapped to 0..360 so that corners compare directly with the sweep. From the bottom going
        // clockwise, the lower left corner is at 45 degrees and the others follow at 135, 225 and
        // 315.
        corners[i] = Mathf::Repeat(d, 360.0f);
    }
    std::sort(corners.begin(), corners.end());
    // At most seven are used: the centre, the start, four corners and the end.
    Vector2 pts[8];
    int n = 0;
    Vector2 centre = r.center(), half = r.size() * 0.5f;
    auto place = [&](Vector2 unit) { pts[n++] = centre + unit * half; };
    place({0, 0});
    place(dirAt(0));
    // Each corner passed by the sweep needs its own point, or the triangle across it would cut the
    // corner off. Sorting above keeps the fan in sweep order; half a turn from the bottom passes
    // 45 and 135.
    for (float a : corners)
        if (a > 0 && a < sweep)
            place(dirAt(a));
    place(dirAt(sweep));
    ctx.Fan(rectTransform(), pts, n, r, {0, 0, 1, 1}, c, tex);
}

}  // namespace Engine::UI
