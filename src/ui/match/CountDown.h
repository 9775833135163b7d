/*
 * Declares the match clock's state and controls; Init resets the clock and leaves it stopped, so
 * it runs only after StartCountDown.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "ui/match/TimeEndAnim.h"

namespace Tovu::UI {

// The 90-second match clock.
class CountDown : public Engine::Component {
public:
    static constexpr float kMatchSeconds = 90;
    float gameTime = kMatchSeconds;
    Engine::Ref<Engine::UI::Text> countDownText, countDownTextWarning;
    bool gameStart = false;
    Engine::Ref<TimeEndAnim> endAnim;
    // Seconds gathered since the last step; stopping keeps them, so a restart resumes mid-step.
    float timer = 0;

    void Init();
    void StartCountDown() { gameStart = true; }
    void StopCountDown() { gameStart = false; }
    static std::string FormatTime(float t);

    void Load(Engine::FieldReader& fields) override;
    void Update() override;
};

}  // namespace Tovu::UI
