/*
 * Turns rectangles and point fans in an element's local space into screen-space vertices on the
 * frame's draw list, and gives drawable components their loaded colour fields and their rectangle.
 * Both drawing paths map points through Affine, flip positions and texture coordinates from y up
 * to y down, and multiply the context's alpha into the colour, so callers must pass a colour
 * without that alpha.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace Engine::UI {

namespace {
// The element's local-to-screen mapping as a 2D affine map: the UI is flat, so x and y of the
// full matrix product reduce to this, at a fraction of the cost per vertex.
struct Affine {
    Vector2 o, ax, ay;
    float h;
    explicit Affine(const RectTransform& rt, float screenHeight) : h(screenHeight) {
        const Matrix4x4& m = rt.transform().localToWorldMatrix();
        o = {m[3][0], m[3][1]};
        ax = {m[0][0], m[0][1]};
        ay = {m[1][0], m[1][1]};
    }
    Vector2 operator()(float x, float y) const {
        Vector2 w = o + ax * x + ay * y;
        return {w.x, h - w.y};
    }
};
}  // namespace

void UiDrawContext::Quad(const RectTransform& rt, const UiRect& local, const UiRect& uv,
                         const Color& color, const Bitmap* texture) {
    if (local.width == 0 || local.height == 0)
        return;
    Affine a(rt, screenHeight);
    float x0 = local.x, x1 = local.x + local.width, y0 = local.y, y1 = local.y + local.height;
    const Vector2 corners[4] = {a(x0, y1), a(x1, y1), a(x1, y0), a(x0, y0)};
    float u0 = uv.x, u1 = uv.x + uv.width;
    // Texture coordinates arrive y up and leave y down: uv.y 0.75 with height 0.25 gives vTop 0
    // and vBottom 0.25.
    float vTop = 1.0f - (uv.y + uv.height), vBottom = 1.0f - uv.y;
    const Vector2 uvs[4] = {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}};
    Color c = color;
    c.a *= alpha;
    list->AddQuad(corners, uvs, c, texture, clip);
}

void UiDrawContext::Fan(const RectTransform& rt, const Vector2* points, int count,
                        const UiRect& local, const UiRect& uv, const Color& color,
                        const Bitmap* texture) {
    // Fewer than three points make no triangle, and a zero side would divide by zero in the
    // texture mapping below.
    if (count < 3 || local.width == 0 || local.height == 0)
        return;
    Color c = color;
    c.a *= alpha;
    Affine a(rt, screenHeight);
    // Read before the vertices are appended, because the triangle indices count from the start of
    // the whole list.
    auto base = static_cast<std::uint32_t>(list->vertices.size());
    for (int i = 0; i < count; ++i) {
        Vector2 t = (points[i] - local.min()) / local.size();
        Vector2 texcoord(uv.x + t.x * uv.width, 1.0f - (uv.y + t.y * uv.height));
        list->vertices.push_back({a(points[i].x, points[i].y), texcoord, c});
    }
    for (int i = 1; i + 1 < count; ++i) {
        const std::uint32_t tri[3] = {base, base + i, base + i + 1};
        list->AddTriangles(tri, 3, texture, clip);
    }
}

void Graphic::Load(FieldReader& f) {
    f.Read("color", color);
    f.Read("raycastTarget", raycastTarget);
}

void Graphic::Awake() {
    // Called for its side effect, so that the element has a RectTransform from here on.
    rectTransform();
}

RectTransform& Graphic::rectTransform() const {
    // The pointer is looked up once and then kept in a mutable field, which is how a const method
    // can add the missing component.
    if (!rect_) {
        rect_ = RectOf(gameObject());
        if (!rect_)
            rect_ = &gameObject().AddComponent<RectTransform>();
    }
    return *rect_;
}

}  // namespace Engine::UI
