#pragma once
#include <array>
#include <functional>
#include <memory>

#include "ai/AIMan.h"
#include "ai/AIRows.h"
#include "ai/HitmanAIContext.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "match/CharacterHooks.h"

namespace Tovu {

class HitmanAIComp;

// One state of the hitman AI. Each bot owns one instance of every state.
class IHitmanStateHandle {
public:
    virtual ~IHitmanStateHandle() = default;
    void Init(HitmanAIComp& ai, HitmanAIContext& game) {
        hitmanAIComp = &ai;
        gameComp = &game;
    }
    virtual void Enter() {}
    virtual void Update(float delta) = 0;
    virtual void Exit() {}

protected:
    HitmanAIComp* hitmanAIComp = nullptr;
    HitmanAIContext* gameComp = nullptr;
};

// Drives a hitman the player does not control: calm wandering and idling (B1) interrupted, when
// its timers run out, by prowling round a seen gate or box, chasing a seen survivor or giving up
// (B2). Attacks are the hitman's own: it freezes this AI while it strikes.
class HitmanAIComp : public Engine::Component, public IHitmanAI {
public:
    using ContextFactory =
        std::function<std::unique_ptr<HitmanAIContext>(GamePlayComp&, HitmanComp&)>;
    static void SetContextFactory(ContextFactory factory);

    enum B1State {
        WANDER = 1,
        IDLE1,
        IDLE2,
        IDLE3,
        IDLE4,
        IDLE5,
        IDLE6,
        IDLE7,
        IDLE8,
        IDLE9,
        IDLE10,
    };
    enum B2State {
        DOOR_WANDER = 101,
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
    B1State RandomB1State();
    void HandleSurvivorTimer();
    void HandleTargetTimer();
    Engine::Vector3 FindTarget();
    float viewRadius() const override { return viewRadiusValue; }

    void Update() override;
    void Tick(float frameTime);

    void SetDestination(const Engine::Vector3& target);
    Engine::Vector3 position() const;
    HitmanAIContext& context() const { return *gameComp; }
    IHitmanStateHandle* Handler(int state) const;
    int curState() const { return curState_; }

    AIEntityRowList AIEntityRows;
    int Chased = 0;
    float viewRadiusValue = 0;  // the row's viewRadius
    float enemyTimer1 = 0;
    float targetTimer1 = 0;
    float enemyTimer2 = 0;
    float targetTimer2 = 0;
    float curEnemyTimer = 0;
    float curTargetTimer = 0;
    std::array<int, 11> b1WeightsList{};
    int totalB1Weights = 0;
    // DOOR_WANDER .. SURVIVOR_RETURN, indexed by state - DOOR_WANDER.
    std::array<int, 5> b2WeightsDic{};
    IHitmanStateHandle* curStateHandle = nullptr;
    int behaviourState = 0;

private:
    // Plans again, or gives the state up, when the agent stands still with a path; true when
    // the state was given up this frame.
    bool Unstick(float delta);
    int Weight(B2State s) const { return b2WeightsDic[static_cast<std::size_t>(s - DOOR_WANDER)]; }
    void SwitchTo(int state);

    std::unique_ptr<HitmanAIContext> gameComp;
    std::array<std::unique_ptr<IHitmanStateHandle>, 11> b1StateHandleDic;
    std::array<std::unique_ptr<IHitmanStateHandle>, 5> b2StateHandleDic;
    const Config::AIEntity::Row* lastRow_ = nullptr;
    bool reportedNoRow_ = false;
    int curState_ = 0;
    Engine::NavMeshPath scratchPath_;
    AIRows::StuckWatch stuck_;
};

}  // namespace Tovu
