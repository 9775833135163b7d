#pragma once
#include "engine/core/Component.h"

namespace Tovu {

// The tuning sheet of a match, set in the level scene's data. One instance, registered when it is
// created; the defaults are those used when the scene leaves a value out.
class Parameters : public Engine::Component {
public:
    static Parameters* Instance() { return _instance; }
    // The sheet of the loaded level, or one with every default when no level carries one.
    static const Parameters& Get();

    float AIMoveSpeed = 1;
    float killDis = 1.5f;
    float startItemRandomTime = 5;
    float minItem = 4;
    float maxItem = 6;
    float randomItemTime = 5;
    float shoesAddSpeed = 30;
    float shoesAddSpeedTime = 6;
    float S2SkillFillTime = 20;
    float S2SkillEffectTime = 5;
    float S2Scale = 0.5f;
    float S2AddSpeed = 15;
    float S3SkillFillTime = 20;
    float S3SkillEffectTime = 3;
    float S3FireRadius = 5;
    float S5SkillFillTime = 20;
    float S5SkillEffectTime = 3;
    float S6SkillFillTime = 20;
    float S6SkillEffectTime = 5;
    float H2SkillFillTime = 10;
    float H2SkillEffectTime = 30;
    float H2SkillDis = 5;
    float H3SkillFillTime = 10;
    float H3SkillEffectTime = 20;
    float H3Rate = 0.2f;
    float H4SkillFillTime = 20;
    float H4SkillEffectTime = 5;
    float H5SkillFillTime = 20;
    float H5SkillEffectTime = 8;
    float H5AddSpeed = 30;
    float H6SkillFillTime = 20;
    float H6SkillEffectTime = 5;

    void Load(Engine::FieldReader& fields) override;
    void Awake() override;
    void OnDestroy() override;

private:
    static Parameters* _instance;
};

}  // namespace Tovu
