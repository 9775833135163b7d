#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace Engine::UI {

// A scroll view: dragging or the mouse wheel moves its content inside the viewport, never
// past the content's edges; a flick keeps gliding and slows down. Give the viewport a
// RectMask so the content is clipped to it.
//
// Template fields: "content" (object), "viewport" (object; default this one), "horizontal",
// "vertical", "inertia", "decelerationRate" (speed kept per second), "scrollSensitivity"
// (canvas units per wheel step).
class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
public:
    void Load(FieldReader& fields) override;
    void LateUpdate() override;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    Ref<GameObject> content;
    Ref<GameObject> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 60.0f;
    Vector2 velocity{0, 0};  // canvas units per second

    // 0..1 along each axis: (0, 1) shows the top left of the content, (1, 0) the bottom right.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    UiEvent<Vector2> onValueChanged;

private:
    RectTransform* ContentRect() const;
    RectTransform* ViewRect() const;
    // Moves the content by `delta` canvas units, stopping at its edges.
    void MoveContent(Vector2 delta);
    // How far the content may move on each axis from where it sits: (min, max) per axis.
    void Limits(Vector2& lo, Vector2& hi) const;
    bool dragging_ = false;
    Vector2 lastDrag_{0, 0};
    float unitsPerPixel_ = 1;
};

}  // namespace Engine::UI
