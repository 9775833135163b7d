#pragma once
#include <memory>

#include "match/Skill.h"

namespace Tovu {

class HitmanComp;

// A hitman's skill, with the moments of the hitman it takes part in. This base is also the
// skill of hitman 1, which has none.
class HitmanSkill : public CharacterSkill {
public:
    explicit HitmanSkill(HitmanComp& owner);

    // The hitman's stats are set: the skill finds the parts of the model it uses.
    virtual void Init() {}
    // A bot takes the hitman over: its refill timer starts from a full recharge.
    virtual void ArmBot() {}
    // Every frame of the match.
    virtual void Update() {}
    // An attack begins; an effect an attack gives away ends here.
    virtual void OnAttack() {}
    // The hitman's ring lights when the recharge completes.
    virtual bool LightsRingWhenReady() const { return false; }

protected:
    HitmanComp& h;
};

// The skill of hitman `id` (the plain base for ids without one).
std::unique_ptr<HitmanSkill> MakeHitmanSkill(int id, HitmanComp& owner);

}  // namespace Tovu
