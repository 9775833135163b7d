/*
 * Counts down from kLife once DelayRecover is called, then returns the object to the pool once; a
 * negative left_ means idle.
 */
#include "match/SpeedUpComp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/GamePlayComp.h"

namespace Tovu {

void SpeedUpComp::DelayRecover() {
    left_ = kLife;
}

void SpeedUpComp::Update() {
    if (left_ < 0)
        return;
    left_ -= Engine::Time::deltaTime();
    if (left_ < 0)
        if (GamePlayComp* gp = GamePlayComp::Instance())
            gp->pools.RecoverSpeedUp(gameObject());
}

}  // namespace Tovu
