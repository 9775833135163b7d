#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Joystick.h"

namespace Tovu {

// Modes of the match joystick.
enum class JoystickType : int {
    Fixed = 0,     // the base stays where the layout put it
    Floating = 1,  // the base appears where the finger lands and stays there
    Dynamic = 2,   // like Floating, and the base trails a finger pulled beyond moveThreshold
};

// The match HUD's joystick: the toolkit's stick with the three base modes. One instance,
// registered when it is created. Template fields: "joystickType" (0, 1, 2 or the mode name),
// "moveThreshold".
class JoyBtn : public Engine::UI::Joystick {
public:
    static JoyBtn* Instance() { return _instance; }

    float moveThreshold() const { return moveThreshold_; }
    // Stores the absolute value.
    void SetMoveThreshold(float value);
    JoystickType joystickType = JoystickType::Fixed;
    Engine::Vector2 fixedPosition{0, 0};

    void SetMode(JoystickType type);

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;

protected:
    void HandleInput(float magnitude, Engine::Vector2 normalised, Engine::Vector2 radius) override;

private:
    void ShowBase(bool show);
    float moveThreshold_ = 1;
    static JoyBtn* _instance;
};

}  // namespace Tovu
