/*
 * Runs the match clock in steps of about one second. Update gathers frame time while the clock is
 * started, and on each step lowers the time left, rewrites both texts and, near the end, restarts
 * a pulse on them. Once the time has gone below zero, the next step stops the clock, plays the end
 * animation and puts the texts back to their resting look.
 */
#include "ui/match/CountDown.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

namespace Tweens = Engine::Tweens;

void CountDown::Load(Engine::FieldReader& f) {
    ReadComp(f, "countDownText", countDownText);
    ReadComp(f, "countDownTextWarning", countDownTextWarning);
    ReadComp(f, "endAnim", endAnim);
}

std::string CountDown::FormatTime(float t) {
    // Rounding up keeps a started second on show: 88.98 reads "01:29", 0.2 reads "00:01", and a
    // negative time reads "00:00".
    const int s = static_cast<int>(std::ceil(std::max(t, 0.0f)));
    return fmt::format("{:02d}:{:02d}", s / 60, s % 60);
}

void CountDown::Init() {
    gameTime = kMatchSeconds;
    timer = 0;
    if (countDownText) {
        countDownText->SetText(FormatTime(kMatchSeconds));
        Tweens::Kill(countDownText->gameObject());
        countDownText->transform().SetLocalScale({1, 1, 1});
    }
    gameStart = false;
    SetActive(countDownTextWarning, false);
}

void CountDown::Update() {
    if (!gameStart)
        return;
    timer += Engine::Time::deltaTime();
    if (timer < 1)
        return;
    // Tested before the subtraction, so the step that goes below zero still draws "00:00" and the
    // end follows one step later.
    if (gameTime < 0) {
        gameStart = false;
        if (endAnim)
            endAnim->OnTimeEnd();
        if (countDownText) {
            Tweens::Kill(countDownText->gameObject());
            Tweens::Kill(*countDownText);
            countDownText->transform().SetLocalScale({1, 1, 1});
        }
        if (countDownTextWarning) {
            Tweens::Kill(*countDownTextWarning);
            countDownTextWarning->color = Engine::Color{1, 0, 0, 1};
            countDownTextWarning->gameObject().SetActive(false);
        }
        return;
    }
    // The whole gathered time is taken off, not a flat 1, so frame overshoot does not slow the
    // clock: a step of 1.02 turns 90 into 88.98.
    gameTime -= timer;
    const std::string text = FormatTime(gameTime);
    if (countDownText)
        countDownText->SetText(text);
    if (countDownTextWarning)
        countDownTextWarning->SetText(text);
    if (gameTime < 15) {
        if (countDownTextWarning) {
            countDownTextWarning->gameObject().SetActive(true);
            // The old fade is killed before the alpha returns to 0.7; the new one lasts 0.8 s and
            // so fits inside a step.
            Tweens::Kill(*countDownTextWarning);
            countDownTextWarning->color = Engine::Color{1, 0, 0, 0.7f};
            UIAnimTool::Fade(*countDownTextWarning, 0, 0.8f);
        }
        if (countDownText) {
            Engine::Transform& t = countDownText->transform();
            Tweens::Kill(t.gameObject());
            t.SetLocalScale({1.5f, 1.5f, 1.5f});
            Tweens::Scale(t, 1.0f, 0.8f).SetTarget(t.gameObject());
        }
    }
    timer = 0;
}

}  // namespace Tovu::UI
