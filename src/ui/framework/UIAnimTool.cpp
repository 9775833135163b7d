/*
 * Builds the tweens that the views share and hands them back by reference, so a caller can chain
 * more settings or put them in a sequence. The single-value helpers each make one tween and set
 * the moved object as its target. ButtonShake and AppendOpening combine tweens: the first makes
 * its own endless sequence, the second adds to one the caller supplies.
 */
#include "ui/framework/UIAnimTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

void UIAnimTool::ButtonShake(Engine::Ref<Engine::Tween>& sequence, Engine::Transform& button,
                             int delay) {
    // The old loop is stopped before the scale is reset, otherwise its next step could overwrite
    // the reset. A punch cut off halfway leaves the button at an odd size, which the new punch
    // would then start from.
    if (Engine::Tween* old = sequence.get())
        old->Kill();
    button.SetLocalScale({1, 1, 1});
    Engine::Tweens::Kill(button.gameObject());
    Engine::TweenSequence& s = Engine::Tweens::Sequence();
    s.Append(Engine::Tweens::PunchScale(button, {0.2f, 0.2f, 0.2f}, 1.0f, 5, 1.0f));
    s.AppendInterval(2.0f);
    // A negative delay counts as 0. One round lasts 3 s: the 1 s punch and the 2 s rest.
    s.SetDelay(static_cast<float>(delay > 0 ? delay : 0));
    s.SetLoops(-1);
    s.SetEase(Engine::Ease::Linear);
    // With the button as target, the Kill by object above also finds this loop on the next call.
    s.SetTarget(button.gameObject());
    sequence = &s;
}

}  // namespace Tovu::UI

namespace Tovu::UI {

namespace Tweens = Engine::Tweens;

Engine::Tween& UIAnimTool::ScaleTo(Engine::GameObject& go, float scale, float seconds) {
    return Tweens::Scale(go.transform(), scale, seconds).SetTarget(go);
}

Engine::Tween& UIAnimTool::Punch(Engine::GameObject& go) {
    return Tweens::PunchScale(go.transform(), {0.2f, 0.2f, 0.2f}, 1.0f, 10, 1).SetTarget(go);
}

Engine::Tween& UIAnimTool::SpinZ(Engine::Transform& t, float degrees, float seconds) {
    // The end angle is absolute and not wrapped: from 30 degrees, a spin of 360 runs to 390, a
    // full turn.
    return RotateZTo(t, t.localEulerAngles().z + degrees, seconds);
}

Engine::Tween& UIAnimTool::RotateZTo(Engine::Transform& t, float to, float seconds) {
    const float from = t.localEulerAngles().z;
    return Tweens::FloatFromTo(
               from, to,
               [&t](float z) {
                   // Writes the whole rotation, so a tilt about x or y is lost on the first step.
                   t.SetLocalEulerAngles({0, 0, z});
               },
               seconds)
        .SetTarget(t.gameObject());
}

Engine::Tween& UIAnimTool::Fade(Engine::UI::Graphic& g, float alpha, float seconds) {
    // The callbacks hold a Ref and test it on each call, so a graphic destroyed in mid-fade is
    // neither read nor written.
    Engine::Ref<Engine::UI::Graphic> ref(&g);
    return Tweens::Float([ref] { return ref ? ref->color.a : 0.0f; },
                         [ref](float a) {
                             if (ref)
                                 ref->color.a = a;
                         },
                         alpha, seconds)
        .SetTarget(g);
}

Engine::Tween& UIAnimTool::FillTo(Engine::UI::Image& img, float fill, float seconds) {
    Engine::Ref<Engine::UI::Image> ref(&img);
    return Tweens::Float([ref] { return ref ? ref->fillAmount() : 0.0f; },
                         [ref](float f) {
                             if (ref)
                                 ref->SetFillAmount(f);
                         },
                         fill, seconds)
        .SetTarget(img);
}

Engine::Tween& UIAnimTool::CountText(Engine::UI::Text& text, int from, int to, float seconds) {
    Engine::Ref<Engine::UI::Text> ref(&text);
    return Tweens::FloatFromTo(
               static_cast<float>(from), static_cast<float>(to),
               [ref](float v) {
                   // Adding 0.5 before the cast rounds to the nearest whole number: 7.6 becomes
                   // 8.1 and shows 8, while 7.4 shows 7.
                   if (ref)
                       ref->SetText(std::to_string(static_cast<int>(v + 0.5f)));
               },
               seconds)
        .SetTarget(text);
}

float UIAnimTool::AppendOpening(Engine::TweenSequence& s, Engine::GameObject* panelRoot,
                                Engine::GameObject* titleText, Engine::GameObject* rightEdge,
                                Engine::GameObject* leftEdge) {
    if (panelRoot) {
        panelRoot->transform().SetLocalScale({0, 0, 0});
        s.Append(ScaleTo(*panelRoot, 1, 0.3f));
    }
    if (titleText) {
        // Shrunk now, although its growth is queued behind the panel's, so the title stays hidden
        // until its turn.
        titleText->transform().SetLocalScale({0, 0, 0});
        s.Append(ScaleTo(*titleText, 1, 0.1f));
    }
    // Read before the punches go in, so it marks the end of the growth: 0.3 + 0.1 = 0.4 s on an
    // empty sequence, or 0.3 s without a title. Inserting at this one time makes the punches run
    // side by side, where Append would queue them.
    const float together = s.duration();
    for (auto* edge : {titleText, rightEdge, leftEdge})
        if (edge)
            s.Insert(together, Punch(*edge));
    return together;
}

}  // namespace Tovu::UI
