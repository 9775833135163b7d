/*
 * Keeps a ring object turning and lets other code switch it on and off. Load or Start finds the
 * ring, then Start gives it an endless turn and hides it; ShowCircleS just sets the active flag
 * and leaves the turn alone.
 */
#include "match/HitmanCircleComp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/tween/Tween.h"

namespace Tovu {

void HitmanCircleComp::Load(Engine::FieldReader& fields) {
    fields.ReadRef("circleS", [this](Engine::GameObject* go) { circleS = go; });
}

void HitmanCircleComp::Start() {
    if (!circleS)
        if (Engine::Transform* t = transform().Find("CircleS"))
            circleS = &t->gameObject();
    if (!circleS)
        return;
    // One turn about the ring's own z axis every 6 s, for ever.
    Engine::Transform& ring = circleS->transform();
    // Each step is applied on top of this starting rotation, so a ring that was laid flat or
    // tilted stays so.
    const Engine::Quaternion base = ring.localRotation();
    Engine::Ref<Engine::GameObject> target(circleS);
    Engine::Tweens::FloatFromTo(
        0.0f, 360.0f,
        [target, base](float deg) {
            if (target)
                target->transform().SetLocalRotation(
                    base * Engine::Quat::AngleAxis(deg, Engine::Vec3::forward));
        },
        6.0f)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Restart)
        .SetTarget(*circleS);
    circleS->SetActive(false);
}

void HitmanCircleComp::ShowCircleS(bool show) {
    if (circleS)
        circleS->SetActive(show);
}

}  // namespace Tovu
