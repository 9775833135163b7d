#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

// Where a graphic appends its triangles this frame: the list, the clip rectangle of the masks
// above it, the opacity of its groups and the screen mapping.
struct UiDrawContext {
    DrawList2D* list = nullptr;
    ClipRect clip;
    float alpha = 1;
    float scale = 1;  // screen pixels per canvas unit
    float screenHeight = 0;

    // World (y up) to draw-list (y down) pixels.
    Vector2 ToScreen(Vector2 world) const { return {world.x, screenHeight - world.y}; }
    // A rectangle of `rt`'s local space with texture coordinates given y up (0,0 the bitmap's
    // bottom left), tinted by `color` and the context's alpha.
    void Quad(const RectTransform& rt, const UiRect& local, const UiRect& uv, const Color& color,
              const Bitmap* texture);
    // A fan around local point 0 of `points` (local), texture coordinates mapped linearly
    // from `local` onto `uv`.
    void Fan(const RectTransform& rt, const Vector2* points, int count, const UiRect& local,
             const UiRect& uv, const Color& color, const Bitmap* texture);
};

// Base of everything the UI draws. `color` is the element's own colour; the tint is set by
// widgets (a pressed button) and multiplies it without losing what code put in `color`.
// Template fields: "color", "raycastTarget".
class Graphic : public Component {
public:
    void Load(FieldReader& fields) override;
    void Awake() override;

    Color color = Color::White();
    bool raycastTarget = true;
    Color tint = Color::White();

    RectTransform& rectTransform() const;
    Color finalColor(float alpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
    }
    // Appends this graphic's geometry.
    virtual void Populate(UiDrawContext& ctx) = 0;
    // Hit test in local units; the default is the whole rectangle.
    virtual bool HitLocal(Vector2 local) const { return rectTransform().rect().Contains(local); }

protected:
    mutable RectTransform* rect_ = nullptr;
};

}  // namespace Engine::UI
