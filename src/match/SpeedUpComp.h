#pragma once
#include "engine/core/Component.h"

namespace Tovu {

// A speed-trail effect: returns itself to the controller's pool 5 s after it was placed.
class SpeedUpComp : public Engine::Component {
public:
    static constexpr float kLife = 5.0f;

    void DelayRecover();

    void Update() override;

private:
    // A count-down rather than a sequence: trails are placed often, and a sequence allocates.
    float left_ = -1;
};

}  // namespace Tovu
