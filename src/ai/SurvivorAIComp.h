#pragma once
#include <array>
#include <functional>
#include <memory>

#include "ai/AIMan.h"
#include "ai/AIRows.h"
#include "ai/SurvivorAIContext.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "match/CharacterHooks.h"

namespace Tovu {

class SurvivorAIComp;

// One state of the survivor AI. Each bot owns one instance of every state.
class ISurvivorStateHandle {
public:
    virtual ~ISurvivorStateHandle() = default;
    void Init(SurvivorAIComp& ai, SurvivorAIContext& game) {
        survivorAIComp = &ai;
        gameComp = &game;
    }
    virtual void Enter() {}
    virtual void Update(float delta) = 0;
    virtual void Exit() {}

protected:
    SurvivorAIComp* survivorAIComp = nullptr;
    SurvivorAIContext* gameComp = nullptr;
};

// Drives a survivor the player does not control: calm wandering and idling (B1) interrupted,
// when its timers run out, by purposeful states (B2) - a box, a fallen team-mate, a gate, or a
// reaction to the hitman - chosen by the weights of its entity row.
class SurvivorAIComp : public Engine::Component, public ISurvivorAI {
public:
    // Builds the binding to a real match and survivor; installed by InstallAIHooks so this
    // component does not depend on the match code.
    using ContextFactory =
        std::function<std::unique_ptr<SurvivorAIContext>(GamePlayComp&, SurvivorComp&)>;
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

    // Binds the AI to its match and survivor and builds the state handlers.
    void Init(GamePlayComp& gamePlayComp, SurvivorComp& survivorComp) override;
    void Init(std::unique_ptr<SurvivorAIContext> context);
    // Takes the survivor's entity set (its SurvivorAIInfo) and enters the first calm state.
    void AttachAI() override;
    void AttachAI(const AIEntityRowList& entityRows);
    void RefreshAIRow();
    void ChangeToB1State() override;
    float viewRadius() const override { return viewRadiusValue; }
    void ChangeToB2TargetState(B2State state);
    void ChangeToB2HitmanState();
    B1State RandomB1State();
    B2State RandomB2HitmanState();
    void HandleTargetTimer();
    void HandleHitmanTimer();
    // A random reachable point near the bot.
    Engine::Vector3 FindTarget();

    void Update() override;
    // The per-frame step with an explicit frame time (Update passes the engine's).
    void Tick(float frameTime);

    // Movement through the survivor's agent; nothing happens without one.
    void Resume();
    void Stop();
    void SetDestination(const Engine::Vector3& target);
    Engine::Vector3 position() const;

    SurvivorAIContext& context() const { return *gameComp; }
    ISurvivorStateHandle* Handler(int state) const;
    // The state value of the running handler, 0 before the first.
    int curState() const { return curState_; }

    AIEntityRowList AIEntityRows;
    int Chased = 0;
    float viewRadiusValue = 0;  // the row's viewRadius
    float enemyTimer1 = 0;
    float targetTimer1 = 0;
    float enemyTimer2 = 0;
    float targetTimer2 = 0;
    std::array<int, 11> b1WeightsList{};
    int totalB1Weights = 0;
    std::array<float, 3> b2HitmanWeightsList{};
    float totalB2HitmanWeights = 0;
    // DOOR_WANDER .. OTHER_RETURN, indexed by state - DOOR_WANDER.
    std::array<int, 5> b2TargetWeightsDic{};
    float curEnemyTimer = 0;
    float curTargetTimer = 0;
    ISurvivorStateHandle* curStateHandle = nullptr;
    int behaviourState = 0;
    bool isWin = false;

private:
    // Plans again, or gives the state up, when the agent stands still with a path; true when
    // the state was given up this frame.
    bool Unstick(float delta);
    void InitAIProperty(const Config::AIEntity::Row& row);
    void InitBehavior1(const Config::AIEntity::Row& row);
    void InitBehavior2(const Config::AIEntity::Row& row);
    void SwitchTo(int state);

    std::unique_ptr<SurvivorAIContext> gameComp;
    std::array<std::unique_ptr<ISurvivorStateHandle>, 11> b1StateHandleDic;
    std::array<std::unique_ptr<ISurvivorStateHandle>, 8> b2StateHandleDic;  // 101 .. 108
    const Config::AIEntity::Row* lastRow_ = nullptr;
    const Config::AISurvivorBehavior2::Row* behaviour2_ = nullptr;
    std::array<float, 3> hitmanBase_{};  // the row's three hitman weights before scaling
    bool reportedNoRow_ = false;
    int curState_ = 0;
    Engine::NavMeshPath scratchPath_;
    AIRows::StuckWatch stuck_;
};

}  // namespace Tovu
