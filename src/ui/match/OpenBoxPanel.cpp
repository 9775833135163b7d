/*
 * Runs a timing game in which a pointer swings over a dial and each stop adds percent, more the
 * nearer it is to upright. Show sets the starting percent and starts the swing; a click on the
 * stop button freezes the pointer, scores its angle and, below 100, schedules the next swing. The
 * button accepts clicks only between StartSwing and the stop. Hide cancels both the swing and a
 * scheduled restart.
 */
#include "ui/match/OpenBoxPanel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using Engine::TweenSequence;
namespace Tweens = Engine::Tweens;

void OpenBoxPanel::Load(Engine::FieldReader& f) {
    ReadObj(f, "pointer", pointer);
    ReadComp(f, "curOpenPercent", curOpenPercent);
    ReadComp(f, "stopButton", stopButton);
}

void OpenBoxPanel::Awake() {
    if (stopButton)
        stopButton->onClick.AddListener([this] { OnBtnStopClick(); });
}

// One loop goes 0, 90, -90, 0 in 1 s. Each leg runs at 360 degrees per second (90 in 0.25 s, 180
// in 0.5 s), and the loop ends where it began, so the pointer neither jumps nor changes speed.
void OpenBoxPanel::StartSwing() {
    if (!pointer)
        return;
    Engine::Transform& t = pointer->transform();
    t.SetLocalEulerAngles({0, 0, 0});
    TweenSequence& s = Tweens::Sequence();
    s.Append(UIAnimTool::RotateZTo(t, 90, 0.25f).SetEase(Engine::Ease::Linear));
    s.Append(Tweens::FloatFromTo(
                 90, -90,
                 [&t](float z) {
                     t.SetLocalEulerAngles({0, 0, z});
                 },
                 0.5f)
                 .SetEase(Engine::Ease::Linear));
    s.Append(Tweens::FloatFromTo(
                 -90, 0,
                 [&t](float z) {
                     t.SetLocalEulerAngles({0, 0, z});
                 },
                 0.25f)
                 .SetEase(Engine::Ease::Linear));
    s.SetLoops(-1, Engine::LoopType::Restart).SetTarget(*this);
    sequence = &s;
    if (stopButton)
        stopButton->interactable = true;
}

void OpenBoxPanel::Show(int percet) {
    gameObject().SetActive(true);
    curPercent = percet;
    if (curOpenPercent)
        curOpenPercent->SetText(fmt::format("{}%", curPercent));
    if (sequence)
        sequence->Kill();
    StartSwing();
}

// Folds the angle to its distance from upright: -30 may be read back as 330, and 360 - 330 = 30
// adds 20. The limits belong to the lower score, so exactly 4 adds 30 and exactly 20 adds 20.
int OpenBoxPanel::PercentFor(float a) {
    if (a > 90)
        a = 360 - a;
    a = std::fabs(a);
    return a < 4 ? 50 : a < 20 ? 30 : a < 50 ? 20 : 10;
}

void OpenBoxPanel::OnBtnStopClick() {
    if (sequence)
        sequence->Kill();
    float a = pointer ? pointer->transform().localEulerAngles().z : 0;
    const int add = PercentFor(a);
    Engine::Log::Debug("pointer stopped at {} degrees: +{}%", a, add);
    curPercent += add;
    if (curPercent >= 100) {
        // A stop can overshoot, as 80 + 50 = 130 does; the total is capped and no further swing is
        // scheduled.
        curPercent = 100;
    } else {
        Engine::Ref<OpenBoxPanel> self(this);
        Tweens::DelayedCall(1.0f, [self] {
            // The panel may have been destroyed or hidden during the second of waiting.
            if (self && self->gameObject().activeInHierarchy())
                self->StartSwing();
        }).SetTarget(*this);
    }
    if (curOpenPercent)
        curOpenPercent->SetText(fmt::format("{}%", curPercent));
    if (stopButton)
        stopButton->interactable = false;
}

void OpenBoxPanel::Hide() {
    if (sequence)
        sequence->Kill();
    // The delayed restart is not held in sequence, so it is killed through its target.
    Tweens::Kill(*this);
    gameObject().SetActive(false);
}

}  // namespace Tovu::UI
