#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine::UI {

// An axis-aligned rectangle (x, y its minimum corner).
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
};

class Graphic;
class UiSystem;
class CanvasGroup;
class RectMask;
class GridLayoutGroup;
class SafeArea;

// The UI components on one object, looked up once and again only when its component list
// changes (dynamic casts every frame would cost more than the layout itself).
struct UiParts {
    Graphic* graphic = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    GridLayoutGroup* grid = nullptr;
    SafeArea* safeArea = nullptr;
};

// The layout rectangle of a UI element, on its object's Transform. Canvas units have y up.
// The element's rectangle spans between two anchor points given as fractions of the parent's
// rectangle (anchorMin, anchorMax) widened by sizeDelta; its pivot (a fraction of its own
// size) sits anchoredPosition away from the anchors' reference point. The Transform carries
// rotation and scale, and its local position is the pivot's place in the parent: code (and
// tweens) may move the element either way and the layout keeps the two in step; a position
// given before the first layout (an object's "position" in a template) is an offset from the
// anchored position.
//
// Template fields: "anchorMin", "anchorMax", "pivot", "sizeDelta", "anchoredPosition",
// "offsetMin", "offsetMax" (applied after the others), "stretch": true (fill the parent).
class RectTransform : public Component {
public:
    void Load(FieldReader& fields) override;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 p);
    Vector2 offsetMin() const { return anchoredPosition_ - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition_ + sizeDelta * (Vector2(1, 1) - pivot); }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    void SetStretch();  // fill the parent: anchors 0..1, no offsets

    // The rectangle in local units around the pivot. The UI lays out lazily where nothing
    // draws it (headless): asking for a rectangle, a corner or a mapping lays out this element
    // and those above it first, once per frame.
    const UiRect& rect() const {
        EnsureLaidOut();
        return rect_;
    }
    Vector2 size() const { return rect().size(); }
    // Sets the size along the anchors (sizeDelta adapted so the rectangle gets this size).
    void SetSize(Vector2 size);

    // Corners in world space (screen pixels, y up from the bottom): bottom-left, top-left,
    // top-right, bottom-right.
    void GetWorldCorners(Vector3 (&out)[4]) const;
    // A point of the local rectangle in world space (screen pixels, y up).
    Vector2 LocalToWorld(Vector2 local) const;
    // A screen point (pixels, y up) in this element's local units; false when it cannot be
    // mapped (a degenerate scale).
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // The world-space centre, in top-left-origin screen pixels as pointer events use them.
    Vector2 ScreenCenterTopLeft() const;

    RectTransform* parentRect() const;
    // The anchored position that puts the pivot at `p` in the parent's local units.
    Vector2 AnchoredFromParentLocal(Vector2 p) const {
        return p - (PivotPosition(parent_) - anchoredPosition_);
    }

    // Layout by the UI system: places this element inside the parent rectangle.
    void ApplyLayout(const UiRect& parent);
    // Used by the Canvas on its own root rectangle.
    void SetRootRect(const UiRect& r) {
        rect_ = r;
        laidOut_ = true;
    }
    bool laidOut() const { return laidOut_; }

    const UiParts& parts() const;

private:
    friend class UiSystem;
    void EnsureLaidOut() const;
    mutable UiSystem* ui_ = nullptr;
    std::int64_t layoutFrame_ = -1;  // frame of the last layout that placed it
    Vector2 PivotPosition(const UiRect& parent) const;
    mutable UiParts parts_;
    mutable std::size_t partsCount_ = 0;
    mutable const void* partsLast_ = nullptr;
    void WriteLocalPosition();

    Vector2 anchoredPosition_{0, 0};
    UiRect rect_;
    UiRect parent_;
    Vector2 written_{0, 0};
    bool hasWritten_ = false;
    bool laidOut_ = false;
};

// Fast lookup of an object's RectTransform (it is usually its first component).
RectTransform* RectOf(const GameObject& go);

}  // namespace Engine::UI
