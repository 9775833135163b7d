#include "ui/framework/UIAnimTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Tovu::UI {

void UIAnimTool::ButtonShake(Engine::Ref<Engine::Tween>& sequence, Engine::Transform& button,
                             int delay) {
    if (Engine::Tween* old = sequence.get())
        old->Kill();
    button.SetLocalScale({1, 1, 1});
    Engine::Tweens::Kill(button.gameObject());
    Engine::TweenSequence& s = Engine::Tweens::Sequence();
    s.Append(Engine::Tweens::PunchScale(button, {0.2f, 0.2f, 0.2f}, 1.0f, 5, 1.0f));
    s.AppendInterval(2.0f);
    s.SetDelay(static_cast<float>(delay > 0 ? delay : 0));
    s.SetLoops(-1);
    s.SetEase(Engine::Ease::Linear);
    s.SetTarget(button.gameObject());
    sequence = &s;
}

}  // namespace Tovu::UI
