#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace Engine::UI {

// The on-screen stick: a base (background) and a handle that follows the finger inside it.
// It raises three events that one movement code path listens to, whatever drives it:
//   onTouchDown  — a finger lands on it (or a direction key / the gamepad stick starts);
//   onTouchMove  — (x, y) the finger's movement since the last move in screen pixels, (z, w)
//                  the handle's offset from the centre in units of the base radius (-1..1),
//                  after the dead zone;
//   onTouchUp    — the finger lifts (or the keys and the stick are released).
// WASD, the arrow keys and the gamepad's left stick drive it like a finger when no finger is
// on it, so keyboard and gamepad players move through the same events.
//
// Template fields: "background" (object; default this one), "handle" (object, a child of the
// background), "handleRange" (how far the handle travels, in base radii), "deadZone" (0..1),
// "axisOptions": "Both" | "Horizontal" | "Vertical", "directionalInput" (keys and stick).
class Joystick : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IDragHandler {
public:
    enum class AxisOptions { Both, Horizontal, Vertical };

    void Load(FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool DragsImmediately() const override { return true; }

    // Keys and stick; run by the UI system every frame.
    void PollDirectionalInput();

    float handleRange = 1;
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    bool directionalInput = true;

    Vector2 input() const { return input_; }
    float horizontal() const { return input_.x; }
    float vertical() const { return input_.y; }
    bool held() const { return fingerId_ >= 0 || virtualHeld_; }

    UiEvent<> onTouchDown;
    UiEvent<Vector4> onTouchMove;
    UiEvent<> onTouchUp;

    RectTransform* background() const;
    RectTransform* handle() const;

protected:
    // Turns the raw offset into the input: below the dead zone nothing, beyond the rim the
    // direction. Subclasses (a base that trails the finger) hook in here.
    virtual void HandleInput(float magnitude, Vector2 normalised, Vector2 radius);
    // A screen point (y up) as an anchored position of the background.
    Vector2 ScreenToAnchored(Vector2 screen) const;
    void SetInput(Vector2 v);

    Vector2 input_{0, 0};

private:
    Vector2 Format(Vector2 v) const;
    Ref<GameObject> background_;
    Ref<GameObject> handle_;
    int fingerId_ = -1;
    bool virtualHeld_ = false;
};

}  // namespace Engine::UI
