#pragma once
#include <array>
#include <functional>
#include <memory>

#include "ai/BotAIComp.h"
#include "ai/HitmanAIContext.h"
#include "match/CharacterHooks.h"

namespace Tovu {

class HitmanAIComp;

using IHitmanStateHandle = BotStateOf<HitmanAIComp, HitmanAIContext>;

// Drives a hitman the player does not control: calm wandering and idling (B1) interrupted, when
// its timers run out, by prowling round a seen gate or box, chasing a seen survivor or giving up
// (B2). Attacks are the hitman's own: it freezes this AI while it strikes.
class HitmanAIComp : public BotAIOf<HitmanAIContext, HitmanComp, IHitmanAI> {
public:
    enum B2State {
        DOOR_WANDER = kFirstB2State,
        BOX_WANDER,
        OTHER_RETURN,
        SURVIVOR_CHASE,
        SURVIVOR_RETURN,
    };

    HitmanAIComp();
    ~HitmanAIComp() override;

    using BotAIOf::AttachAI;
    using BotAIOf::Init;
    void Init(std::unique_ptr<HitmanAIContext> context) override;
    // Takes the roster's hitman entity set; no state is entered until ChangeToB1State.
    void AttachAI(const AIEntityRowList& entityRows) override;
    void RefreshAIRow();
    void ChangeToB1State() override;
    void ChangeToB2State(B2State b2State);
    void HandleSurvivorTimer();
    void HandleTargetTimer();

    void Tick(float frameTime) override;
    // The hitman's agent stops and resumes through the hitman.
    void Resume() override;
    void Stop() override;

    // DOOR_WANDER .. SURVIVOR_RETURN, indexed by state - DOOR_WANDER.
    std::array<int, 5> b2WeightsDic{};

private:
    int Weight(B2State s) const { return b2WeightsDic[static_cast<std::size_t>(s - DOOR_WANDER)]; }

    const Config::AIEntity::Row* lastRow_ = nullptr;
};

}  // namespace Tovu
