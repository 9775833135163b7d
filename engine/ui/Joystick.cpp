/*
 * Turns a finger's position, or the direction keys and gamepad stick, into one input vector, and
 * raises the same down, move and up events for both. fingerId_ and virtualHeld_ record which
 * source holds the stick, and a finger takes precedence over the keys. Finger input runs from
 * OnPointerDown through OnDrag and HandleInput to OnPointerUp, while PollDirectionalInput plays
 * all of those parts for keys and stick. Both write the result through SetInput, which also moves
 * the handle.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

namespace {
constexpr float kStickDeadZone = 0.2f;  // worn sticks rest a little off centre
}

void Joystick::Load(FieldReader& f) {
    f.ReadRef("background", [this](GameObject* go) { background_ = go; });
    f.ReadRef("handle", [this](GameObject* go) { handle_ = go; });
    f.Read("handleRange", handleRange);
    f.Read("deadZone", deadZone);
    f.Read("directionalInput", directionalInput);
    std::string s;
    if (f.Read("axisOptions", s)) {
        if (s == "Both")
            axisOptions = AxisOptions::Both;
        else if (s == "Horizontal")
            axisOptions = AxisOptions::Horizontal;
        else if (s == "Vertical")
            axisOptions = AxisOptions::Vertical;
        else
            f.Error("axisOptions", "unknown value \"" + s + "\"");
    }
    handleRange = std::fabs(handleRange);
    deadZone = Mathf::Clamp01(std::fabs(deadZone));
}

void Joystick::Awake() {
    if (!background_)
        background_ = &gameObject();
    if (!RectOf(gameObject()))
        gameObject().AddComponent<RectTransform>();
}

void Joystick::OnEnable() {
    gameObject().world().GetSystem<UiSystem>().Register(*this);
}

void Joystick::OnDisable() {
    if (auto* s = gameObject().world().FindSystem<UiSystem>())
        s->Unregister(*this);
    // Read before the state is cleared, since held() depends on it. A stick disabled while in use
    // still raises onTouchUp, so listeners are not left with an unfinished touch.
    bool wasHeld = held();
    fingerId_ = -1;
    virtualHeld_ = false;
    SetInput({0, 0});
    if (wasHeld)
        onTouchUp.Invoke();
}

RectTransform* Joystick::background() const {
    GameObject* g = background_.get();
    return g ? RectOf(*g) : nullptr;
}

RectTransform* Joystick::handle() const {
    GameObject* g = handle_.get();
    return g ? RectOf(*g) : nullptr;
}

Vector2 Joystick::Format(Vector2 v) const {
    if (axisOptions == AxisOptions::Horizontal)
        v.y = 0;
    if (axisOptions == AxisOptions::Vertical)
        v.x = 0;
    return v;
}

void Joystick::SetInput(Vector2 v) {
    input_ = v;
    // The input is in base radii, so half the base's size converts it to units: on a base 200 wide
    // with handleRange 1, an input of 0.5 puts the handle at 50. Without a handle or a base only
    // the value is stored.
    if (RectTransform* h = handle(); h && background())
        h->SetAnchoredPosition(input_ * background()->size() * 0.5f * handleRange);
}

Vector2 Joystick::ScreenToAnchored(Vector2 screen) const {
    RectTransform* bg = background();
    if (!bg)
        return {0, 0};
    RectTransform* parent = bg->parentRect();
    Vector2 local;
    if (!parent || !parent->ScreenToLocal(screen, local))
        return bg->anchoredPosition();
    // When the point can't be converted, the base's current position is returned instead, so a
    // caller that assigns the result leaves the base where it is.
    return bg->AnchoredFromParentLocal(local);
}

void Joystick::OnPointerDown(PointerEventData& e) {
    if (held()) {
        if (!virtualHeld_)
            return;  // a second finger does not take over
        // The finger takes over from the keys within the same touch, so onTouchDown is not raised
        // again. The input keeps its last value until the first drag.
        virtualHeld_ = false;
    } else {
        onTouchDown.Invoke();
    }
    fingerId_ = e.pointerId;
}

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId != fingerId_)
        return;
    RectTransform* bg = background();
    if (!bg)
        return;
    Vector2 local;
    if (!bg->ScreenToLocal(e.position, local))
        return;
    Vector2 radius = bg->size() * 0.5f;
    if (radius.x <= 0 || radius.y <= 0)
        return;
    // The unused axis is dropped before the length is taken, so on a horizontal stick vertical
    // movement counts neither towards the dead zone nor towards the rim.
    Vector2 v = Format((local - bg->rect().center()) / radius);
    float m = glm::length(v);
    // HandleInput edits input_ in place and leaves it alone between the dead zone and the rim, so
    // the raw offset must be stored first. With radius 100, a finger 150 to the right gives 1.5,
    // which is cut to 1.
    input_ = v;
    HandleInput(m, m > 0 ? v / m : Vector2(0), radius);
    SetInput(input_);
    onTouchMove.Invoke(Vector4(e.delta.x, e.delta.y, input_.x, input_.y));
}

void Joystick::HandleInput(float magnitude, Vector2 normalised, Vector2) {
    if (magnitude <= deadZone)
        input_ = {0, 0};
    else if (magnitude > 1)
        input_ = normalised;
}

void Joystick::OnPointerUp(PointerEventData& e) {
    if (e.pointerId != fingerId_)
        return;
    // Cleared before the event so that listeners find held() false and the input at zero. Keys
    // still pressed start a new touch at the next poll.
    fingerId_ = -1;
    SetInput({0, 0});
    onTouchUp.Invoke();
}

void Joystick::PollDirectionalInput() {
    if (!directionalInput || fingerId_ >= 0)
        return;
    Input& in = Input::Instance();
    Vector2 v(0, 0);
    // Opposite keys cancel out, and diagonals are normalised below, so W with D gives about
    // (0.707, 0.707) rather than a longer vector.
    if (in.GetKey(Key::D) || in.GetKey(Key::Right))
        v.x += 1;
    if (in.GetKey(Key::A) || in.GetKey(Key::Left))
        v.x -= 1;
    if (in.GetKey(Key::W) || in.GetKey(Key::Up))
        v.y += 1;
    if (in.GetKey(Key::S) || in.GetKey(Key::Down))
        v.y -= 1;
    if (v != Vector2(0, 0)) {
        v = glm::normalize(v);
    } else {
        // The stick reports y down; the joystick's y is up.
        Vector2 s(in.GetAxis(GamepadAxis::LeftX), -in.GetAxis(GamepadAxis::LeftY));
        float m = glm::length(s);
        // Rescaled so that movement starts from zero at the edge of the dead zone instead of
        // jumping: a length of 0.6 gives 0.4 / 0.8 = 0.5. The cap at 1 covers sticks whose
        // diagonals read longer than 1.
        if (m > kStickDeadZone)
            v = s / m * std::min(1.0f, (m - kStickDeadZone) / (1 - kStickDeadZone));
    }
    v = Format(v);
    // Tested after Format, so pushing only along a disabled axis counts as released. onTouchUp is
    // raised once, because virtualHeld_ is cleared first.
    if (v == Vector2(0, 0)) {
        if (virtualHeld_) {
            virtualHeld_ = false;
            SetInput({0, 0});
            onTouchUp.Invoke();
        }
        return;
    }
    bool changed = v != input_;
    if (!virtualHeld_) {
        virtualHeld_ = true;
        onTouchDown.Invoke();
        // The first frame of a touch sends a move even if the vector equals the stored input;
        // after that, holding the same direction raises nothing.
        changed = true;
    }
    if (!changed)
        return;
    SetInput(v);
    // The first two components are zero because no pointer has moved.
    onTouchMove.Invoke(Vector4(0, 0, v.x, v.y));
}

}  // namespace Engine::UI
