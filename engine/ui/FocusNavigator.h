#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace Engine::UI {

class Image;

// Marks the button that Escape (and the gamepad's East button) presses: a screen's back or
// close button. When several can be reached, the one drawn last wins.
class EscapeButton : public Component {};

// Keyboard navigation of the UI under its canvas: Tab moves the focus to the next widget in
// reading order, the arrow keys to the nearest one in that direction (not while an on-screen
// joystick is shown, which the arrows steer), Enter or Space presses the focused widget, and
// Escape presses the reachable EscapeButton. Only widgets a tap would reach take the focus:
// one under a pop-up or a tutorial mask does not. A ring marks the focus while keys are in use;
// a touch or a click hides it.
// Template fields: "ringColor", "ringWidth" (canvas units).
class FocusNavigator : public Component {
public:
    void Load(FieldReader& fields) override;
    void Update() override;
    void LateUpdate() override;

    Color ringColor{1, 0.86f, 0.3f, 1};
    float ringWidth = 6;

    Selectable* focused() const { return focused_.get(); }
    bool ringShown() const { return ringShown_; }

    enum class Move { Next, Up, Down, Left, Right };
    // Moves the focus as the key would (tests, other input sources).
    void MoveFocus(Move move);
    // Presses the focused widget; false when nothing is focused.
    bool PressFocused();
    // Presses the reachable escape button; false when there is none.
    bool PressEscape();

private:
    std::vector<Selectable*> Reachable();
    bool Reaches(const Selectable& widget);
    bool JoystickShown() const;
    void ShowRing(bool shown);
    void PlaceRing();

    Ref<Selectable> focused_;
    Ref<GameObject> ring_;
    bool ringShown_ = false;
};

}  // namespace Engine::UI
