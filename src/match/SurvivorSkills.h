#pragma once
#include <memory>

#include "match/Skill.h"

namespace Tovu {

class SurvivorComp;

// A survivor's skill, with the moments of the survivor it takes part in. This base is also the
// skill of survivor 1, which has none.
class SurvivorSkill : public CharacterSkill {
public:
    explicit SurvivorSkill(SurvivorComp& owner);

    // A bot takes the survivor over: its refill timer starts from a full recharge.
    virtual void ArmBot() {}
    // Every frame of a running effect that has not run out.
    virtual void WhileInEffect(float /*dt*/) {}
    // Every frame the survivor moves freely.
    virtual void WhileMoving() {}
    // A hit begins; an effect the hit breaks ends here.
    virtual void OnHit() {}
    // The hit lands: true when the skill takes it instead of the hit points.
    virtual bool AbsorbHit() { return false; }

protected:
    SurvivorComp& s;
};

// The skill of survivor `id` (the plain base for ids without one).
std::unique_ptr<SurvivorSkill> MakeSurvivorSkill(int id, SurvivorComp& owner);

}  // namespace Tovu
