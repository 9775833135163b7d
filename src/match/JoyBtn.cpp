/*
 * Adds a movable base to the toolkit's stick. Load and Start settle the mode and the layout
 * position, then each press, drag and release adjusts the base first or hides it and hands the
 * event on to Joystick. Awake and OnDestroy keep the shared instance pointer that other components
 * use to find the stick.
 */
#include "match/JoyBtn.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/RectTransform.h"

namespace Tovu {

JoyBtn* JoyBtn::_instance = nullptr;

void JoyBtn::SetMoveThreshold(float value) {
    moveThreshold_ = std::fabs(value);
}

void JoyBtn::Load(Engine::FieldReader& fields) {
    Joystick::Load(fields);
    // Seeded with the current value; the setter strips the sign of whatever is read.
    float threshold = moveThreshold_;
    if (fields.Read("moveThreshold", threshold))
        SetMoveThreshold(threshold);
    const Engine::Json& j = fields.json();
    if (auto it = j.find("joystickType"); it != j.end()) {
        // The range check comes before the cast, so a number outside 0 to 2 never becomes a mode.
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() <= 2) {
            joystickType = static_cast<JoystickType>(it->get<int>());
        } else if (it->is_string()) {
            const std::string s = it->get<std::string>();
            if (s == "Fixed")
                joystickType = JoystickType::Fixed;
            else if (s == "Floating")
                joystickType = JoystickType::Floating;
            else if (s == "Dynamic")
                joystickType = JoystickType::Dynamic;
            else
                fields.Error("joystickType", "unknown mode \"" + s +
                                                 "\" (Fixed, Floating or Dynamic); using Fixed");
        } else {
            fields.Error("joystickType", "must be 0, 1, 2 or a mode name; using Fixed");
        }
    }
}

void JoyBtn::Awake() {
    _instance = this;
    Joystick::Awake();
}

void JoyBtn::OnDestroy() {
    // A newer stick may have registered itself since; its registration must survive the end of
    // this one.
    if (_instance == this)
        _instance = nullptr;
}

void JoyBtn::Start() {
    // The layout position has to be saved before SetMode, which writes it back to the base in
    // Fixed mode.
    if (Engine::UI::RectTransform* bg = background())
        fixedPosition = bg->anchoredPosition();
    SetMode(joystickType);
}

void JoyBtn::ShowBase(bool show) {
    Engine::UI::RectTransform* bg = background();
    // The base is a child of the stick: hiding the stick's own object would also stop its input.
    if (bg && &bg->gameObject() != &gameObject())
        bg->gameObject().SetActive(show);
}

void JoyBtn::SetMode(JoystickType type) {
    joystickType = type;
    if (type == JoystickType::Fixed) {
        if (Engine::UI::RectTransform* bg = background())
            bg->SetAnchoredPosition(fixedPosition);
        ShowBase(true);
    } else {
        ShowBase(false);
    }
}

void JoyBtn::OnPointerDown(Engine::UI::PointerEventData& e) {
    if (joystickType != JoystickType::Fixed) {
        // The base moves under the finger before the toolkit handles the press, so the press is
        // handled with the base already in place.
        if (Engine::UI::RectTransform* bg = background())
            bg->SetAnchoredPosition(ScreenToAnchored(e.position));
        ShowBase(true);
    }
    Joystick::OnPointerDown(e);
}

void JoyBtn::OnPointerUp(Engine::UI::PointerEventData& e) {
    if (joystickType != JoystickType::Fixed)
        ShowBase(false);
    Joystick::OnPointerUp(e);
}

void JoyBtn::HandleInput(float magnitude, Engine::Vector2 normalised, Engine::Vector2 radius) {
    if (joystickType == JoystickType::Dynamic && magnitude > moveThreshold_) {
        if (Engine::UI::RectTransform* bg = background()) {
            // Only the pull beyond the threshold moves the base: a magnitude of 1.5, a threshold
            // of 1 and a radius of 100 shift it by 50 towards the finger.
            Engine::Vector2 shift = normalised * (magnitude - moveThreshold_) * radius;
            bg->SetAnchoredPosition(bg->anchoredPosition() + shift);
        }
    }
    Joystick::HandleInput(magnitude, normalised, radius);
}

}  // namespace Tovu
