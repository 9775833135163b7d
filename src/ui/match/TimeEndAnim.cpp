/*
 * Puts the pieces in their starting pose and plays one sequence: the background fills, the root
 * pops in, the clock and flash shake, all holds, then shrinks away. Where the background or root
 * is missing, an interval of the same length takes its place, so the later steps keep their times.
 * The closing callback sends the message and hides the object.
 */
#include "ui/match/TimeEndAnim.h"

#include <algorithm>

#include "core/MsgDispatcher.h"
#include "engine/core/GameObject.h"
#include "ui/framework/UIAnimTool.h"
#include "ui/match/UiRefs.h"

namespace Tovu::UI {

using Engine::TweenSequence;
namespace Tweens = Engine::Tweens;

void TimeEndAnim::Load(Engine::FieldReader& f) {
    ReadComp(f, "Bg", Bg);
    ReadObj(f, "animRoot", animRoot);
    ReadObj(f, "clock", clock);
    ReadObj(f, "flashRoot", flashRoot);
    ReadObj(f, "guideMesage", guideMesage);
}

void TimeEndAnim::OnTimeEnd() {
    if (Bg)
        Bg->SetFillAmount(0);
    if (animRoot)
        animRoot->transform().SetLocalScale({0, 0, 0});
    if (clock)
        clock->transform().SetLocalScale({1, 1, 1});
    if (flashRoot)
        flashRoot->transform().SetLocalEulerAngles({0, 0, 0});
    gameObject().SetActive(true);
    // A restart drops the earlier run, so two sequences don't drive the same objects.
    if (sequence)
        sequence->Kill();
    TweenSequence& s = Tweens::Sequence();
    if (Bg)
        s.Append(UIAnimTool::FillTo(*Bg, 1, 0.2f));
    else
        s.AppendInterval(0.2f);
    if (animRoot) {
        Engine::Transform& t = animRoot->transform();
        s.Append(Tweens::Scale(t, 1.0f, 0.5f)
                     .SetEase(Engine::Ease::OutElastic)
                     .SetTarget(t.gameObject()));
    } else {
        s.AppendInterval(0.5f);
    }
    // The flash and the clock both start here, at 0.2 + 0.5 = 0.7 s.
    const float shakeStart = s.duration();
    if (flashRoot)
        s.Append(UIAnimTool::RotateZTo(flashRoot->transform(), 2, 0.05f)
                     .SetLoops(5, Engine::LoopType::Yoyo)
                     .SetEase(Engine::Ease::Linear));
    if (clock)
        s.Insert(shakeStart, Tweens::PunchScale(clock->transform(), {0.2f, 0.2f, 0.2f}, 1.0f, 10, 1)
                                 .SetTarget(*clock));
    // Pads the shake to a full second. The flash alone lasts 5 × 0.05 = 0.25 s, so without a clock
    // 0.75 s is added; with one, nothing is.
    s.AppendInterval(std::max(0.0f, shakeStart + 1.0f - s.duration()));
    s.AppendInterval(0.5f);
    if (animRoot) {
        Engine::Transform& t = animRoot->transform();
        s.Append(Tweens::Scale(t, 0.0f, 0.2f).SetTarget(t.gameObject()));
    } else {
        s.AppendInterval(0.2f);
    }
    s.AppendCallback([this] {
        MsgDispatcher::Send(MsgType::OnCountDownOver);
        gameObject().SetActive(false);
    });
    s.SetTarget(*this);
    sequence = &s;
}

}  // namespace Tovu::UI
