#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "ai/AIMan.h"
#include "ai/AIRows.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "match/CharacterHooks.h"

namespace Tovu {

// What both bot machines read from and ask of their match and their character; each side's
// context adds its own queries.
class BotContext {
public:
    virtual ~BotContext() = default;

    virtual int GameState() const = 0;
    virtual bool IsGameStart() const = 0;
    virtual bool IsGameEnd() const = 0;
    virtual int DoorOpen() const = 0;
    virtual Engine::Vector3 RandomBornPos(const Engine::Vector3& curPos, float radius) = 0;

    virtual bool IsMoveEnd() const = 0;
    virtual void PlayAnim(std::string_view stateName) = 0;
    // Null when the character has none (the AI then does not move it).
    virtual Engine::NavMeshAgent* Agent() = 0;
    // The entity set of the bot's roster identity.
    virtual const AIEntityRowList& EntityRows() const = 0;
};

// One state of a bot machine. Each bot owns one instance of every state.
class BotState {
public:
    virtual ~BotState() = default;
    virtual void Enter() {}
    virtual void Update(float delta) = 0;
    virtual void Exit() {}
};

// The chassis both bot machines stand on: the entity rows and the timers they set, the calm
// states (B1) drawn by weight, the switch between state handlers, movement through the agent
// and getting unstuck. A side adds its purposeful states (B2) and what its timers do.
class GamePlayComp;

class BotAIComp : public Engine::Component {
public:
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
    static constexpr int kFirstB2State = 101;

    ~BotAIComp() override;

    // Back to calm behaviour.
    virtual void ChangeToB1State() = 0;
    // Movement through the character's agent; nothing happens without one.
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    void SetDestination(const Engine::Vector3& target);
    Engine::Vector3 position() const;
    // A random reachable point near the bot.
    Engine::Vector3 FindTarget();
    B1State RandomB1State();

    void Update() override;
    // The per-frame step with an explicit frame time (Update passes the engine's).
    virtual void Tick(float frameTime) = 0;

    BotState* Handler(int state) const;
    // The state value of the running handler, 0 before the first.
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
    BotState* curStateHandle = nullptr;
    int behaviourState = 0;

protected:
    // `side` names the bot in log lines ("survivor", "hitman").
    explicit BotAIComp(std::string_view side);

    // Binds the context; the B1 handlers are built here, the side's B2 handlers are given
    // (state kFirstB2State onwards). `idleAnim` is what an idle bot plays (empty: nothing).
    void Bind(BotContext& context, std::vector<std::unique_ptr<BotState>> b2Handlers,
              std::string_view idleAnim);
    // The entity row for the gates and the chase count now; null (said once) when there is
    // none, and then the last values stay.
    const Config::AIEntity::Row* CurrentRow();
    // The timers and view radius of an entity row.
    void ReadProperty(const Config::AIEntity::Row& row);
    void SwitchTo(int state);
    // Plans again, or gives the state up, when the agent stands still with a path; true when
    // the state was given up this frame.
    bool Unstick(float delta);
    void ResetStates();
    // A bot made before the AI hooks were installed has no match to drive.
    void ReportNoHooks() const;

    std::string_view side_;  // names the bot in log lines

private:
    BotContext* context_ = nullptr;
    std::array<std::unique_ptr<BotState>, 11> b1StateHandleDic;
    std::vector<std::unique_ptr<BotState>> b2StateHandleDic;
    bool reportedNoRow_ = false;
    int curState_ = 0;
    Engine::NavMeshPath scratchPath_;
    AIRows::StuckWatch stuck_;
};

// One state of a side's bot machine, bound to its bot and its match.
template <class AI, class Context>
class BotStateOf : public BotState {
public:
    void Init(AI& bot, Context& game) {
        ai = &bot;
        gameComp = &game;
    }

protected:
    AI* ai = nullptr;
    Context* gameComp = nullptr;
};

// The part of a side's bot that differs only in its types: the factory of its binding to a real
// match (installed by the AI hooks, so the AI does not depend on the match code), binding to a
// match and character, and taking the roster's entity rows.
template <class Context, class Character, class Interface>
class BotAIOf : public BotAIComp, public Interface {
public:
    using ContextFactory = std::function<std::unique_ptr<Context>(GamePlayComp&, Character&)>;
    static void SetContextFactory(ContextFactory factory) { Factory() = std::move(factory); }

    // Binds the AI to its match and character and builds the state handlers.
    void Init(GamePlayComp& game, Character& character) override {
        if (!Factory()) {
            ReportNoHooks();
            return;
        }
        Init(Factory()(game, character));
    }
    virtual void Init(std::unique_ptr<Context> context) = 0;
    // Takes the entity set the binding names.
    void AttachAI() override {
        if (gameComp)
            AttachAI(gameComp->EntityRows());
    }
    virtual void AttachAI(const AIEntityRowList& entityRows) = 0;
    float viewRadius() const override { return viewRadiusValue; }
    Context& context() const { return *gameComp; }

protected:
    explicit BotAIOf(std::string_view side) : BotAIComp(side) {}

    std::unique_ptr<Context> gameComp;

private:
    static ContextFactory& Factory() {
        static ContextFactory factory;
        return factory;
    }
};

// Weighted draw among up to N candidates: r uniform in 0 .. total - 1 (0 when the total is 0);
// the first whose running sum reaches r wins, the last when none does. Null when empty.
template <class Candidate, std::size_t N>
const Candidate* PickByWeight(const std::array<Candidate, N>& candidates, std::size_t count) {
    if (count == 0)
        return nullptr;
    int total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += candidates[i].weight;
    const int c = total > 0 ? Engine::Random::Range(0, total) : 0;
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += candidates[i].weight;
        if (sum >= c)
            return &candidates[i];
    }
    return &candidates[count - 1];
}

}  // namespace Tovu
