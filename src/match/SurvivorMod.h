#pragma once
#include "engine/core/Component.h"

namespace Engine {
class Animator;
}

namespace Tovu {

// Idle gestures of a survivor model shown outside the match: a wave every 5 seconds.
class SurvivorMod : public Engine::Component {
public:
    Engine::Animator* ani = nullptr;
    float timer = 0;  // time of the last gesture

    void Awake() override;
    void Update() override;
};

}  // namespace Tovu
