#include "match/ZhuanZhuanComp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/tween/Tween.h"

namespace Tovu {

void ZhuanZhuanComp::Load(Engine::FieldReader& f) {
    f.Read("endAngle", endAngle);
    f.Read("rotateTime", rotateTime);
}

void ZhuanZhuanComp::Start() {
    if (rotateTime <= 0)
        return;
    Engine::Transform& t = transform();
    Engine::Quaternion start = t.localRotation();
    float angle = endAngle;
    // Each loop adds a full endAngle on top of where the last one ended.
    Engine::Tweens::FloatFromTo(
        0.0f, 1.0f,
        [&t, start, angle](float u) {
            t.SetLocalRotation(start * Engine::Quat::AngleAxis(angle * u, Engine::Vec3::up));
        },
        rotateTime)
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Incremental)
        .SetTarget(gameObject());
}

}  // namespace Tovu
