#include "match/SpeedUpComp.h"

#include "engine/core/GameObject.h"
#include "match/GamePlayComp.h"

namespace Tovu {

void SpeedUpComp::DelayRecover() {
    if (seq_)
        StopSequence(seq_);
    seq_ = StartSequence(Recover());
}

Engine::Sequence SpeedUpComp::Recover() {
    co_await Engine::Wait(5.0);
    seq_ = 0;
    if (GamePlayComp* gp = GamePlayComp::Instance())
        gp->RecoverSpeedUp(gameObject());
}

}  // namespace Tovu
