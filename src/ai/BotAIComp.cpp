/*
 * Runs the part of a bot's state machine that both sides share. Bind must come first: it stores
 * the context and builds the calm handlers, next to the purposeful ones the side hands in. From
 * then on SwitchTo moves between handlers by state number, and a calm state that has finished
 * calls ChangeToB1State to have the side choose again. The entity row for the current gates and
 * chase count supplies the timers and the view radius, which in turn limits where FindTarget sends
 * the bot.
 */
#include "ai/BotAIComp.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Tovu {

using Engine::Vector3;

namespace {

// Ignores height, because the random points of FindTarget lie at height 0 whatever the ground
// under the bot.
float FlatDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// B1 Wander: walks to a random reachable point nearby, then draws the next calm state.
class BotWander final : public BotState {
public:
    BotWander(BotAIComp& ai, BotContext& game) : ai_(ai), game_(game) {}
    void Enter() override {
        ai_.Resume();
        target_ = ai_.FindTarget();
        ai_.SetDestination(target_);
        game_.PlayAnim("Run");
    }
    void Update(float) override {
        // IsMoveEnd is needed beside the distance test, since FindTarget can fall back to a point
        // no path reaches. ChangeToB1State stays last because it may switch states and run Exit on
        // this one.
        if (FlatDistance(ai_.position(), target_) < 0.4f || game_.IsMoveEnd()) {
            ai_.Stop();
            ai_.ChangeToB1State();
        }
    }
    void Exit() override { target_ = Vector3(0, 0, 0); }

private:
    BotAIComp& ai_;
    BotContext& game_;
    Vector3 target_{0, 0, 0};
};

// B1 IdleN: stands for N seconds; the agent is left as it is.
class BotIdle final : public BotState {
public:
    // anim is kept as a view, so its text must outlive the state.
    BotIdle(BotAIComp& ai, BotContext& game, float seconds, std::string_view anim)
        : ai_(ai), game_(game), seconds_(seconds), timer_(seconds), anim_(anim) {}
    void Enter() override {
        // Rearmed on entry, so drawing the same idle twice in a row waits the full time again;
        // IDLE3 at 0.5 s a frame ends on its sixth update.
        timer_ = seconds_;
        if (!anim_.empty())
            game_.PlayAnim(anim_);
    }
    void Update(float delta) override {
        timer_ -= delta;
        if (timer_ <= 0)
            ai_.ChangeToB1State();
    }
    void Exit() override { timer_ = seconds_; }

private:
    BotAIComp& ai_;
    BotContext& game_;
    const float seconds_;
    float timer_;
    std::string_view anim_;
};

}  // namespace

BotAIComp::BotAIComp(std::string_view side) : side_(side) {}
BotAIComp::~BotAIComp() = default;

void BotAIComp::Bind(BotContext& context, std::vector<std::unique_ptr<BotState>> b2Handlers,
                     std::string_view idleAnim) {
    context_ = &context;
    // Must precede the assignments below, which destroy the old handlers curStateHandle may point
    // to. The running state is dropped without its Exit.
    ResetStates();
    b1StateHandleDic[0] = std::make_unique<BotWander>(*this, context);
    for (int n = 1; n <= 10; ++n)
        b1StateHandleDic[static_cast<std::size_t>(n)] =
            std::make_unique<BotIdle>(*this, context, static_cast<float>(n), idleAnim);
    b2StateHandleDic = std::move(b2Handlers);
}

void BotAIComp::ReportNoHooks() const {
    Engine::Log::Error("{} AI of \"{}\": the AI hooks are not installed", side_,
                       gameObject().name());
}

void BotAIComp::ResetStates() {
    behaviourState = 0;
    curStateHandle = nullptr;
    curState_ = 0;
}

// States 1 to 11 map to calm slots 0 to 10, and 101 onwards to the side's handlers from index 0.
// Numbers between or beyond give null.
BotState* BotAIComp::Handler(int state) const {
    if (state >= WANDER && state <= IDLE10)
        return b1StateHandleDic[static_cast<std::size_t>(state - WANDER)].get();
    const int b2 = state - kFirstB2State;
    if (b2 >= 0 && b2 < static_cast<int>(b2StateHandleDic.size()))
        return b2StateHandleDic[static_cast<std::size_t>(b2)].get();
    return nullptr;
}

const Config::AIEntity::Row* BotAIComp::CurrentRow() {
    const Config::AIEntity::Row* row =
        AIMan::AIEntityRow(AIEntityRows, context_->DoorOpen(), Chased);
    if (!row) {
        // Keep the last values; say so once rather than every frame.
        if (!reportedNoRow_)
            Engine::Log::Error(
                "{} AI of \"{}\": its entity set has no AIEntity row with DoorOpen {} and "
                "Chased {}",
                side_, gameObject().name(), context_->DoorOpen(), Chased);
        reportedNoRow_ = true;
        return nullptr;
    }
    // Rearms the report, so a later gap in the set is logged again.
    reportedNoRow_ = false;
    return row;
}

// Takes all five values or none: when the property row is missing, the earlier ones stay in force.
void BotAIComp::ReadProperty(const Config::AIEntity::Row& row) {
    AIRows::Property p;
    if (!AIRows::ReadProperty(row, p))
        return;
    viewRadiusValue = p.viewRadius;
    enemyTimer1 = p.enemy1;
    enemyTimer2 = p.enemy2;
    targetTimer1 = p.target1;
    targetTimer2 = p.target2;
}

// The old state's Exit still sees itself as current, and the new one is recorded before its Enter
// runs. Nothing follows Enter, so a switch made from inside it holds. An unknown state leaves no
// handler running, though curState() reports its number.
void BotAIComp::SwitchTo(int state) {
    BotState* next = Handler(state);
    if (curStateHandle)
        curStateHandle->Exit();
    curStateHandle = next;
    curState_ = state;
    if (curStateHandle)
        curStateHandle->Enter();
}

// totalB1Weights must be the sum of b1WeightsList; the cast is valid because the draw returns 1 to
// 11.
BotAIComp::B1State BotAIComp::RandomB1State() {
    return static_cast<B1State>(AIRows::PickB1State(b1WeightsList, totalB1Weights));
}

Vector3 BotAIComp::position() const {
    return gameObject().transform().position();
}

Vector3 BotAIComp::FindTarget() {
    return AIRows::FindTarget(
        position(), viewRadiusValue, context_->Agent(), scratchPath_,
        [this](const Vector3& p, float r) { return context_->RandomBornPos(p, r); });
}

void BotAIComp::SetDestination(const Vector3& target) {
    if (Engine::NavMeshAgent* agent = context_->Agent(); agent && agent->isActiveAndEnabled())
        agent->SetDestination(target);
}

// Call it once a frame, as delta adds up the time spent within a metre. Past 2 s the path is
// planned again and this returns false; past 4 s the path is cleared and a calm state is chosen,
// so the caller should not go on with the old state.
bool BotAIComp::Unstick(float delta) {
    if (!stuck_.Apply(context_->Agent(), position(), delta))
        return false;
    ChangeToB1State();
    return true;
}

void BotAIComp::Update() {
    Tick(Engine::Time::deltaTime());
}

}  // namespace Tovu
