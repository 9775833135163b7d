#pragma once
#include <array>
#include <functional>
#include <memory>

#include "ai/BotAIComp.h"
#include "ai/SurvivorAIContext.h"
#include "match/CharacterHooks.h"

namespace Tovu {

class SurvivorAIComp;

using ISurvivorStateHandle = BotStateOf<SurvivorAIComp, SurvivorAIContext>;

// Drives a survivor the player does not control: calm wandering and idling (B1) interrupted,
// when its timers run out, by purposeful states (B2) - a box, a fallen team-mate, a gate, or a
// reaction to the hitman - chosen by the weights of its entity row.
class SurvivorAIComp : public BotAIOf<SurvivorAIContext, SurvivorComp, ISurvivorAI> {
public:
    enum B2State {
        DOOR_WANDER = kFirstB2State,
        DOOR_ESCAPE,
        BOX_TRIGGER,
        SURVIVOR_CURE,
        OTHER_RETURN,
        HITMAN_ESCAPE,
        HITMAN_PROVOKE,
        HITMAN_RETURN,
    };

    SurvivorAIComp();
    ~SurvivorAIComp() override;

    using BotAIOf::AttachAI;
    using BotAIOf::Init;
    void Init(std::unique_ptr<SurvivorAIContext> context) override;
    // Takes the survivor's entity set (its SurvivorAIInfo) and enters the first calm state.
    void AttachAI(const AIEntityRowList& entityRows) override;
    void RefreshAIRow();
    void ChangeToB1State() override;
    void ChangeToB2TargetState(B2State state);
    void ChangeToB2HitmanState();
    B2State RandomB2HitmanState();
    void HandleTargetTimer();
    void HandleHitmanTimer();

    void Tick(float frameTime) override;
    void Resume() override;
    void Stop() override;

    std::array<float, 3> b2HitmanWeightsList{};
    float totalB2HitmanWeights = 0;
    // DOOR_WANDER .. OTHER_RETURN, indexed by state - DOOR_WANDER.
    std::array<int, 5> b2TargetWeightsDic{};
    bool isWin = false;

private:
    void InitBehavior1(const Config::AIEntity::Row& row);
    void InitBehavior2(const Config::AIEntity::Row& row);

    const Config::AIEntity::Row* lastRow_ = nullptr;
    const Config::AISurvivorBehavior2::Row* behaviour2_ = nullptr;
    std::array<float, 3> hitmanBase_{};  // the row's three hitman weights before scaling
};

}  // namespace Tovu
