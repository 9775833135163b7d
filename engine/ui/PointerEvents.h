#pragma once
#include "engine/core/Math.h"

namespace Engine::UI {

// One pointer (mouse button or finger) as widgets see it. Positions are screen pixels with y
// up from the bottom left, the space RectTransform::ScreenToLocal takes.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};          // since the previous event of this pointer
    Vector2 pressPosition{0, 0};  // where it went down
    float scrollDelta = 0;        // wheel steps, positive away from the user
    bool dragging = false;
    bool eligibleForClick = false;
};

// Widgets implement the handlers they need; the UI system finds the nearest one at or above
// the element under the pointer, so a label inside a button still presses the button.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Drags start once the pointer has moved past a small threshold from where it went down.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& /*e*/) {}
    virtual void OnDrag(PointerEventData& e) = 0;
    virtual void OnEndDrag(PointerEventData& /*e*/) {}
    // True for widgets that follow the finger from the first pixel (joysticks).
    virtual bool DragsImmediately() const { return false; }
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace Engine::UI
