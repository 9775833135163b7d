#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Transform;
}

namespace Tovu::UI {

struct UIAnimTool {
    // The looping attention shake of a button: stops the animation in `sequence` and the
    // button's other animations, resets its scale, then after `delay` seconds punches its
    // scale by 0.2 over 1 s and rests 2 s, forever. The loop is stored back into `sequence`
    // so the caller can stop it.
    static void ButtonShake(Engine::Ref<Engine::Tween>& sequence, Engine::Transform& button,
                            int delay);
};

}  // namespace Tovu::UI
