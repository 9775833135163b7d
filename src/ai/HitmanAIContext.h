#pragma once
#include <string_view>

#include "ai/SurvivorAIContext.h"

namespace Tovu {

class HitmanAIComp;

// Everything the hitman AI reads from and asks of its match and its hitman: the controller's
// state and queries and the hitman operations it steers with. The match binds it to
// GamePlayComp and HitmanComp. Boxes, gates and survivors are named by their objects.
class HitmanAIContext : public BotContext {
public:
    virtual Engine::GameObject* HFindSurvivor(const HitmanAIComp& ai) = 0;
    virtual Engine::GameObject* HFindDoor(const HitmanAIComp& ai) = 0;
    virtual Engine::GameObject* HFindBoxTrigger(const HitmanAIComp& ai) = 0;

    virtual int HitmanState() const = 0;
    // Stops or resumes the agent (nothing while it is disabled).
    virtual void StopMove(bool stop) = 0;
};

}  // namespace Tovu
