#pragma once
#include <array>
#include <functional>
#include <memory>

#include "ai/BotAIComp.h"
#include "ai/HitmanAIContext.h"
#include "match/CharacterHooks.h"

namespace Tovu {

class HitmanAIComp;

// One state of the hitman AI, bound to its bot and its match.
class IHitmanStateHandle : public BotState {
public:
    void Init(HitmanAIComp& ai, HitmanAIContext& game) {
        hitmanAIComp = &ai;
        gameComp = &game;
    }

protected:
    HitmanAIComp* hitmanAIComp = nullptr;
    HitmanAIContext* gameComp = nullptr;
};

// Drives a hitman the player does not control: calm wandering and idling (B1) interrupted, when
// its timers run out, by prowling round a seen gate or box, chasing a seen survivor or giving up
// (B2). Attacks are the hitman's own: it freezes this AI while it strikes.
class HitmanAIComp : public BotAIComp, public IHitmanAI {
public:
    using ContextFactory =
        std::function<std::unique_ptr<HitmanAIContext>(GamePlayComp&, HitmanComp&)>;
    static void SetContextFactory(ContextFactory factory);

    enum B2State {
        DOOR_WANDER = kFirstB2State,
        BOX_WANDER,
        OTHER_RETURN,
        SURVIVOR_CHASE,
        SURVIVOR_RETURN,
    };

    HitmanAIComp();
    ~HitmanAIComp() override;

    void Init(GamePlayComp& gameComp, HitmanComp& hitmanComp) override;
    void Init(std::unique_ptr<HitmanAIContext> context);
    // Takes the roster's hitman entity set; no state is entered until ChangeToB1State.
    void AttachAI() override;
    void AttachAI(const AIEntityRowList& entityRows);
    void RefreshAIRow();
    void ChangeToB1State() override;
    void ChangeToB2State(B2State b2State);
    void HandleSurvivorTimer();
    void HandleTargetTimer();
    float viewRadius() const override { return viewRadiusValue; }

    void Tick(float frameTime) override;
    // The hitman's agent stops and resumes through the hitman.
    void Resume() override;
    void Stop() override;

    HitmanAIContext& context() const { return *gameComp; }

    // DOOR_WANDER .. SURVIVOR_RETURN, indexed by state - DOOR_WANDER.
    std::array<int, 5> b2WeightsDic{};

private:
    int Weight(B2State s) const { return b2WeightsDic[static_cast<std::size_t>(s - DOOR_WANDER)]; }

    std::unique_ptr<HitmanAIContext> gameComp;
    const Config::AIEntity::Row* lastRow_ = nullptr;
};

}  // namespace Tovu
