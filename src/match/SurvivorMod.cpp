/*
 * Triggers the ShakeHand animation once more than five seconds have passed since Awake or the
 * previous trigger, restarting the clock even without an Animator.
 */
#include "match/SurvivorMod.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Tovu {

void SurvivorMod::Awake() {
    ani = GetComponent<Engine::Animator>();
    timer = Engine::Time::time();
}

void SurvivorMod::Update() {
    if (Engine::Time::time() - timer > 5.0f) {
        if (ani)
            ani->SetTrigger("ShakeHand");
        timer = Engine::Time::time();
    }
}

}  // namespace Tovu
