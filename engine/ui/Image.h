#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine::UI {

// A sprite or a plain colour filling the rectangle. Sliced draws the sprite's borders at
// native size and stretches its middle (rounded panels of any size); Filled shows the part
// `fillAmount` of it, cut horizontally, vertically or as a clock hand sweeping 360 degrees.
//
// Template fields: "sprite" (resource path), "color", "imageType": "Simple" | "Sliced" | "Filled",
// "border": [left, bottom, right, top] (slice widths in sprite pixels, else the sprite's own),
// "fillMethod": "Horizontal" | "Vertical" | "Radial360", "fillAmount", "fillOrigin"
// (horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top,
// 3 left), "fillClockwise", "preserveAspect", "nativeSize": true.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    void Load(FieldReader& fields) override;
    void Awake() override;
    void Populate(UiDrawContext& ctx) override;

    SpritePtr sprite;
    // Shown instead of `sprite` while set (button looks).
    SpritePtr overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    Vector4 border{-1, -1, -1, -1};  // negative: use the sprite's

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = Mathf::Clamp01(f); }
    const SpritePtr& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

private:
    void DrawSimple(UiDrawContext& ctx, const UiRect& r, const Bitmap* tex, const Color& c);
    void DrawSliced(UiDrawContext& ctx, const UiRect& r, const Bitmap* tex, const Color& c);
    void DrawFilled(UiDrawContext& ctx, const UiRect& r, const Bitmap* tex, const Color& c);
    float fillAmount_ = 1;
    bool nativeOnAwake_ = false;
};

}  // namespace Engine::UI
