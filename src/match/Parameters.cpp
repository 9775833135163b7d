/*
 * Holds the match's tuning values, filled by name from scene data and read elsewhere through
 * Get(). Awake publishes the component as the shared instance and OnDestroy withdraws it. While
 * none is registered, readers get a sheet of built-in defaults, so Get() needs no null check.
 */
#include "match/Parameters.h"

#include "engine/core/Json.h"

namespace Tovu {

Parameters* Parameters::_instance = nullptr;

const Parameters& Parameters::Get() {
    // Built on the first call and kept for the whole run; it is never registered as the instance,
    // so a level's sheet takes over as soon as it awakes.
    static const Parameters defaults;
    return _instance ? *_instance : defaults;
}

void Parameters::Load(Engine::FieldReader& f) {
    f.Read("AIMoveSpeed", AIMoveSpeed);
    f.Read("killDis", killDis);
    f.Read("startItemRandomTime", startItemRandomTime);
    f.Read("minItem", minItem);
    f.Read("maxItem", maxItem);
    f.Read("randomItemTime", randomItemTime);
    f.Read("shoesAddSpeed", shoesAddSpeed);
    f.Read("shoesAddSpeedTime", shoesAddSpeedTime);
    f.Read("S2SkillFillTime", S2SkillFillTime);
    f.Read("S2SkillEffectTime", S2SkillEffectTime);
    f.Read("S2Scale", S2Scale);
    f.Read("S2AddSpeed", S2AddSpeed);
    f.Read("S3SkillFillTime", S3SkillFillTime);
    f.Read("S3SkillEffectTime", S3SkillEffectTime);
    f.Read("S3FireRadius", S3FireRadius);
    f.Read("S5SkillFillTime", S5SkillFillTime);
    f.Read("S5SkillEffectTime", S5SkillEffectTime);
    f.Read("S6SkillFillTime", S6SkillFillTime);
    f.Read("S6SkillEffectTime", S6SkillEffectTime);
    f.Read("H2SkillFillTime", H2SkillFillTime);
    f.Read("H2SkillEffectTime", H2SkillEffectTime);
    f.Read("H2SkillDis", H2SkillDis);
    f.Read("H3SkillFillTime", H3SkillFillTime);
    f.Read("H3SkillEffectTime", H3SkillEffectTime);
    f.Read("H3Rate", H3Rate);
    f.Read("H4SkillFillTime", H4SkillFillTime);
    f.Read("H4SkillEffectTime", H4SkillEffectTime);
    f.Read("H5SkillFillTime", H5SkillFillTime);
    f.Read("H5SkillEffectTime", H5SkillEffectTime);
    f.Read("H5AddSpeed", H5AddSpeed);
    f.Read("H6SkillFillTime", H6SkillFillTime);
    f.Read("H6SkillEffectTime", H6SkillEffectTime);
}

void Parameters::Awake() {
    _instance = this;
}

void Parameters::OnDestroy() {
    // When a new level's sheet has awoken before the old one is destroyed, the pointer already
    // names the new one and must survive.
    if (_instance == this)
        _instance = nullptr;
}

}  // namespace Tovu
