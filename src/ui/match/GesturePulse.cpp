/*
 * Swells its object from 1 to 1.12 and back for as long as it is enabled, and kills that endless
 * tween when it is disabled.
 */
#include "ui/match/GesturePulse.h"

#include "engine/core/GameObject.h"

namespace Tovu::UI {

namespace Tweens = Engine::Tweens;

void GesturePulse::OnEnable() {
    Engine::Transform& t = transform();
    t.SetLocalScale({1, 1, 1});
    pulse_ = &Tweens::Scale(t, 1.12f, 0.6f)
                  .SetEase(Engine::Ease::InOutSine)
                  .SetLoops(-1, Engine::LoopType::Yoyo)
                  .SetTarget(t.gameObject());
}

void GesturePulse::OnDisable() {
    if (pulse_)
        pulse_->Kill();
}

}  // namespace Tovu::UI
