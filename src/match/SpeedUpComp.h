#pragma once
#include "engine/core/Component.h"
#include "engine/core/sequence/Sequence.h"

namespace Tovu {

// A speed-trail effect: returns itself to the controller's pool 5 s after it was placed.
class SpeedUpComp : public Engine::Component {
public:
    void DelayRecover();

private:
    Engine::Sequence Recover();
    Engine::SequenceId seq_ = 0;
};

}  // namespace Tovu
