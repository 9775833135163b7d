#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

namespace Engine::UI {

void UiDrawContext::Quad(const RectTransform& rt, const UiRect& local, const UiRect& uv,
                         const Color& color, const Bitmap* texture) {
    if (local.width == 0 || local.height == 0)
        return;
    const Vector2 corners[4] = {
        ToScreen(rt.LocalToWorld({local.x, local.y + local.height})),
        ToScreen(rt.LocalToWorld(local.max())),
        ToScreen(rt.LocalToWorld({local.x + local.width, local.y})),
        ToScreen(rt.LocalToWorld(local.min())),
    };
    float u0 = uv.x, u1 = uv.x + uv.width;
    float vTop = 1.0f - (uv.y + uv.height), vBottom = 1.0f - uv.y;
    const Vector2 uvs[4] = {{u0, vTop}, {u1, vTop}, {u1, vBottom}, {u0, vBottom}};
    Color c = color;
    c.a *= alpha;
    list->AddQuad(corners, uvs, c, texture, clip);
}

void UiDrawContext::Fan(const RectTransform& rt, const Vector2* points, int count,
                        const UiRect& local, const UiRect& uv, const Color& color,
                        const Bitmap* texture) {
    if (count < 3 || local.width == 0 || local.height == 0)
        return;
    Color c = color;
    c.a *= alpha;
    auto base = static_cast<std::uint32_t>(list->vertices.size());
    for (int i = 0; i < count; ++i) {
        Vector2 t = (points[i] - local.min()) / local.size();
        Vector2 texcoord(uv.x + t.x * uv.width, 1.0f - (uv.y + t.y * uv.height));
        list->vertices.push_back({ToScreen(rt.LocalToWorld(points[i])), texcoord, c});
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
    rectTransform();
}

RectTransform& Graphic::rectTransform() const {
    if (!rect_) {
        rect_ = RectOf(gameObject());
        if (!rect_)
            rect_ = &gameObject().AddComponent<RectTransform>();
    }
    return *rect_;
}

}  // namespace Engine::UI
