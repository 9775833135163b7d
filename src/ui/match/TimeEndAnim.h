/*
 * Declares a component whose OnTimeEnd plays on the objects bound by Load, and which keeps the
 * running sequence so that a second call can replace it.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace Tovu::UI {

// The time-up animation (2.4 s), ending with OnCountDownOver.
class TimeEndAnim : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Image> Bg;
    Engine::Ref<Engine::GameObject> animRoot, clock, flashRoot, guideMesage;
    Engine::Ref<Engine::Tween> sequence;
    void OnTimeEnd();
    void Load(Engine::FieldReader& fields) override;
};

}  // namespace Tovu::UI
