#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Tovu::UI {

// A gentle pulse on the swipe-gesture hint while it is shown.
class GesturePulse : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Tween> pulse_;
};

}  // namespace Tovu::UI
