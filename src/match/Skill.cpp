/*
 * Keeps a skill's effect and refill timers on its owning character, where Refill starts the
 * countdown for bots only and ArmRefill starts it unconditionally.
 */
#include "match/Skill.h"

#include <algorithm>

#include "match/CharacterComp.h"

namespace Tovu {

bool CharacterSkill::InUse() const {
    return c_.inSkillEffect;
}

float CharacterSkill::RemainingTime() const {
    return c_.inSkillEffect ? std::max(0.0f, c_.skillEffectTimer) : 0.0f;
}

void CharacterSkill::Refill(float seconds) {
    c_.skillFillTimer = seconds;
    c_.needFillTimer = c_.isAI;
}

void CharacterSkill::ArmRefill(float seconds) {
    c_.needFillTimer = true;
    c_.skillFillTimer = seconds;
}

}  // namespace Tovu
