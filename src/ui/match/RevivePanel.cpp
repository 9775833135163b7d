/*
 * Shows a result view that counts down from 15 once its opening animation has played. Show resets
 * the state and builds the animation, whose last step calls StartCountDown; Update then takes off
 * one second at a time while isCountDown is set. Reviving stops the count and leaves the view
 * open, while giving up hides it. The keys lead to the same handlers as the buttons.
 */
#include "ui/match/RevivePanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using Engine::TweenSequence;
namespace Tweens = Engine::Tweens;

void RevivePanel::Load(Engine::FieldReader& f) {
    ReadComp(f, "title", title);
    ReadComp(f, "countDownFill", countDownFill);
    ReadComp(f, "textNumber", textNumber);
    ReadObj(f, "animRoot", animRoot);
    ReadObj(f, "panelRoot", panelRoot);
    ReadObj(f, "rightEdge", rightEdge);
    ReadObj(f, "leftEdge", leftEdge);
    ReadObj(f, "mark", mark);
    ReadObj(f, "titleText", titleText);
    ReadComp(f, "giveupBtn", giveupBtn);
    ReadComp(f, "reviveBtn", reviveBtn);
}

void RevivePanel::Awake() {
    Listen(giveupBtn, [this] { OnBtnClickGiveup(); });
    Listen(reviveBtn, [this] { OnBtnClickRevive(); });
}

void RevivePanel::Show(const Payload&) {
    gameObject().SetActive(true);
    shownAt_ = Engine::Time::unscaledTime();
    // Holds the count still during the opening, while the text already shows the full 15.
    isCountDown = false;
    ScaleOf(animRoot, 0);
    // The endless shake started below targets the mark itself and is not held in sequence, so
    // killing sequence alone would not stop it.
    if (mark)
        Tweens::Kill(*mark);
    if (sequence)
        sequence->Kill();
    countDownTime = 15;
    secTimer = 0;
    if (textNumber)
        textNumber->SetText(std::to_string(countDownTime));
    TweenSequence& s = Tweens::Sequence();
    const float together = UIAnimTool::AppendOpening(s, panelRoot.get(), titleText.get(),
                                                     rightEdge.get(), leftEdge.get());
    // Inserted at the time AppendOpening returned, so the character grows alongside the opening
    // and not after it.
    if (animRoot)
        s.Insert(together, UIAnimTool::ScaleTo(*animRoot, 1, 0.3f));
    if (mark) {
        Engine::Transform& t = mark->transform();
        t.SetLocalScale({0, 0, 0});
        // The shake starts only when the growth is complete.
        s.Append(Tweens::Scale(t, 1.0f, 0.5f).SetTarget(t.gameObject()).OnComplete([&t] {
            Tweens::ShakeRotation(t, 0.5f, 45, 10).SetLoops(-1).SetTarget(t.gameObject());
        }));
    }
    s.AppendCallback([this] { StartCountDown(); });
    s.SetTarget(*this);
    sequence = &s;
}

void RevivePanel::StartCountDown() {
    countDownTime = 15;
    secTimer = 0;
    isCountDown = true;
    if (textNumber)
        textNumber->SetText(std::to_string(countDownTime));
}

void RevivePanel::Update() {
    // Enter or South revives, Esc, Back or East gives up, as the two buttons do.
    if (Engine::Time::unscaledTime() - shownAt_ >= kKeysArmAfter) {
        if (ConfirmPressed()) {
            OnBtnClickRevive();
        } else if (BackPressed()) {
            OnBtnClickGiveup();
            // Giving up has hidden the view, so nothing more is updated. Reviving needs no return,
            // because it clears isCountDown and the check below ends the call.
            return;
        }
    }
    if (!isCountDown)
        return;
    secTimer += Engine::Time::deltaTime();
    // The fill empties from 1 to 0 within each second and starts full again: at 0.25 s it is 0.75.
    if (countDownFill)
        countDownFill->SetFillAmount(1 - secTimer);
    if (secTimer >= 1) {
        countDownTime -= 1;
        // The timer restarts at zero and drops any excess, so one long frame of 3 s still takes
        // off a single second.
        secTimer = 0;
        if (countDownTime <= 0) {
            countDownTime = 0;
            isCountDown = false;
        }
    }
    if (textNumber)
        textNumber->SetText(std::to_string(countDownTime));
}

void RevivePanel::OnBtnClickRevive() {
    isCountDown = false;
}

void RevivePanel::OnBtnClickGiveup() {
    Hide();
}

void RevivePanel::OnVideoWatched() {
    Hide();
}

void RevivePanel::Hide() {
    // Stops the count here too, as Hide can be called while it is running.
    isCountDown = false;
    if (title)
        title->SetFillAmount(1);
    gameObject().SetActive(false);
}

}  // namespace Tovu::UI
