#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace Engine::UI {

// How a widget looks in one state: a sprite (none keeps the image's own) and a tint.
struct WidgetLook {
    SpritePtr sprite;
    Color color = Color::White();
};

// Base of widgets that can be pressed. It changes the look of its target image between
// normal, pressed and disabled. It reacts only while `interactable` is on and no canvas
// group above turns interaction off.
//
// Template fields: "interactable", "target" (object with the Image; default this object),
// "normal" / "pressed" / "disabled": { "sprite": path, "color": colour }.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Selectable();
    void Load(FieldReader& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    bool interactable = true;
    WidgetLook normal, pressed, disabled;
    Ref<Image> target;

    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // Applies the look of the current state at once.
    void RefreshLook();

private:
    enum class State { None, Normal, Pressed, Disabled };
    State CurrentState() const;
    State applied_ = State::None;
    bool pressed_ = false;
};

// A button: a click (press and release over it) calls every listener of onClick.
class Button : public Selectable, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData& e) override;
    // What a click does, for code that presses the button itself.
    void Click();
    UiEvent<> onClick;
};

class ToggleGroup;

// A switch that flips on click; its `graphic` (a check mark) is shown while on. In a group
// only one toggle is on at a time.
// Template fields (with the Selectable ones): "isOn", "graphic" (object), "group" (object with
// a ToggleGroup).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    void Load(FieldReader& fields) override;
    void Awake() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData& e) override;

    bool isOn() const { return isOn_; }
    // Sets the state; listeners hear of a change unless notify is false.
    void SetIsOn(bool on, bool notify = true);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* group() const { return group_.get(); }

    Ref<GameObject> graphic;
    UiEvent<bool> onValueChanged;

private:
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

// Keeps at most one of its toggles on; with allowSwitchOff false a click on the one that is
// on leaves it on. Template field: "allowSwitchOff".
class ToggleGroup : public Component {
public:
    void Load(FieldReader& fields) override;
    bool allowSwitchOff = false;
    // The toggle that is on, or null.
    Toggle* ActiveToggle() const;

private:
    friend class Toggle;
    void Add(Toggle& t);
    void Remove(Toggle& t);
    void TurnedOn(Toggle& t);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine::UI
