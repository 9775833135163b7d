/*
 * Decides what a computer-run hitman does next. Tick runs two countdowns: one looks for a
 * survivor, the other weighs a gate, a box or giving up, and either may switch the bot into a B2
 * state whose handle is then updated in the same tick. The state changes made here restart both
 * countdowns, with one pair of lengths for B1 and another for B2. Init must come first, then
 * AttachAI for the weights, then ChangeToB1State, since Tick does nothing while behaviourState is
 * 0.
 */
#include "ai/HitmanAIComp.h"

#include <algorithm>

#include "ai/AIRows.h"
#include "ai/HitmanStateHandles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Tovu {

using Engine::Vector3;

HitmanAIComp::HitmanAIComp() : BotAIOf("hitman") {}
HitmanAIComp::~HitmanAIComp() = default;

// The context is stored before any handle is made, because each handle is given *gameComp in its
// own Init.
void HitmanAIComp::Init(std::unique_ptr<HitmanAIContext> context) {
    gameComp = std::move(context);
    std::vector<std::unique_ptr<BotState>> b2;
    auto add = [&](std::unique_ptr<IHitmanStateHandle> h) {
        h->Init(*this, *gameComp);
        b2.push_back(std::move(h));
    };
    // Added in the order of the B2State enum. The static_casts on Handler(...) below need each
    // state to yield its own handle type, so a new state must take the same place in both lists
    // and in b2WeightsDic.
    add(std::make_unique<HitmanHandleB2DoorWander>());
    add(std::make_unique<HitmanHandleB2BoxWander>());
    add(std::make_unique<HitmanHandleB2OtherReturn>());
    add(std::make_unique<HitmanHandleB2SurvivorChase>());
    add(std::make_unique<HitmanHandleB2SurvivorReturn>());
    // The hitman has no idle animation of its own: an idle bot keeps the last one.
    Bind(*gameComp, std::move(b2), "");
}

// Needs Init to have run: without a context the refresh returns at once and no weights are read.
void HitmanAIComp::AttachAI(const AIEntityRowList& entityRows) {
    AIEntityRows = entityRows;
    RefreshAIRow();
}

void HitmanAIComp::RefreshAIRow() {
    if (!gameComp)
        return;
    const Config::AIEntity::Row* row = CurrentRow();
    if (!row)
        return;
    // Rows never change while the game runs: a row already read gives the same values.
    if (row == lastRow_)
        return;
    // Remembered before the lookups, so a missing behaviour id is logged once for this row rather
    // than at each refresh, and the weights read earlier stay in force.
    lastRow_ = row;
    ReadProperty(*row);
    AIMan& man = AIMan::Instance();
    if (const auto* b1 = man.GetAIHitmanBehavior1ByID(row->Behavior1))
        AIRows::ReadBehaviour1(*b1, "AIHitmanBehavior1", b1WeightsList, totalB1Weights);
    else
        Engine::Log::Error(
            "CSV/AIEntity: id {}, column Behavior1: AIHitmanBehavior1 \"{}\" does not exist",
            row->id, row->Behavior1);
    if (const auto* b2 = man.GetAIHitmanBehavior2ByID(row->Behavior2)) {
        const char* t = "AIHitmanBehavior2";
        b2WeightsDic[0] = AITable::Int(b2->DoorWander, t, b2->id, "DoorWander");
        b2WeightsDic[1] = AITable::Int(b2->BoxWander, t, b2->id, "BoxWander");
        b2WeightsDic[2] = AITable::Int(b2->OtherReturn, t, b2->id, "OtherReturn");
        b2WeightsDic[3] = AITable::Int(b2->SurvivorChase, t, b2->id, "SurvivorChase");
        b2WeightsDic[4] = AITable::Int(b2->SurvivorReturn, t, b2->id, "SurvivorReturn");
    } else {
        Engine::Log::Error(
            "CSV/AIEntity: id {}, column Behavior2: AIHitmanBehavior2 \"{}\" does not exist",
            row->id, row->Behavior2);
    }
}

void HitmanAIComp::ChangeToB1State() {
    if (!gameComp)
        return;
    behaviourState = 1;
    curEnemyTimer = enemyTimer1;
    curTargetTimer = targetTimer1;
    SwitchTo(RandomB1State());
}

void HitmanAIComp::ChangeToB2State(B2State b2State) {
    behaviourState = 2;
    curEnemyTimer = enemyTimer2;
    curTargetTimer = targetTimer2;
    SwitchTo(b2State);
}

void HitmanAIComp::HandleSurvivorTimer() {
    RefreshAIRow();
    Engine::GameObject* survivor = gameComp->HFindSurvivor(*this);
    // With nobody in view the countdown stays at 0, so the search is repeated on the next tick.
    if (!survivor)
        return;
    const int w104 = Weight(SURVIVOR_CHASE);
    const int w105 = Weight(SURVIVOR_RETURN);
    // The upper bound is exclusive. Weights 70 and 30 give r from 0 to 99: 0 to 69 chases, 70 to
    // 99 gives up. If both are 0, r is 0 and the bot gives up.
    const int r = w104 + w105 > 0 ? Engine::Random::Range(0, w104 + w105) : 0;
    if (r < w104) {
        ChangeToB2State(SURVIVOR_CHASE);
        auto* chase = static_cast<HitmanHandleB2SurvivorChase*>(Handler(SURVIVOR_CHASE));
        // Set after the switch, because the chase handle's Enter clears survivorComp.
        chase->survivorComp = survivor;
        chase->randomTimer = Engine::Random::Range(1.0f, 2.0f);
    } else {
        ChangeToB2State(SURVIVOR_RETURN);
    }
}

void HitmanAIComp::HandleTargetTimer() {
    RefreshAIRow();
    struct Candidate {
        B2State state;
        int weight;
        Engine::GameObject* object;
    };
    // Giving up, gate and box add at most one entry each, so three slots are enough.
    std::array<Candidate, 3> candidates;
    std::size_t count = 0;
    if (Weight(OTHER_RETURN) > 0)
        candidates[count++] = {OTHER_RETURN, Weight(OTHER_RETURN), nullptr};
    if (Engine::GameObject* door = gameComp->HFindDoor(*this); door && Weight(DOOR_WANDER) > 0)
        candidates[count++] = {DOOR_WANDER, Weight(DOOR_WANDER), door};
    if (Engine::GameObject* box = gameComp->HFindBoxTrigger(*this); box && Weight(BOX_WANDER) > 0)
        candidates[count++] = {BOX_WANDER, Weight(BOX_WANDER), box};
    const Candidate* choice = PickByWeight(candidates, count);
    if (!choice)
        return;
    // The switch comes before the object is handed over, since Enter of the gate and box handles
    // clears theirs.
    ChangeToB2State(choice->state);
    if (choice->state == DOOR_WANDER) {
        static_cast<HitmanHandleB2DoorWander*>(Handler(DOOR_WANDER))->InitDoorComp(*choice->object);
    } else if (choice->state == BOX_WANDER) {
        auto* h = static_cast<HitmanHandleB2BoxWander*>(Handler(BOX_WANDER));
        h->boxTriggerComp = choice->object;
        h->MoveWander();
    }
}

void HitmanAIComp::Resume() {
    gameComp->StopMove(false);
}

void HitmanAIComp::Stop() {
    gameComp->StopMove(true);
}

void HitmanAIComp::Tick(float frameTime) {
    if (!gameComp || gameComp->HitmanState() != AIStates::kHitmanMove)
        return;
    if (gameComp->GameState() != AIStates::kGameHunter || gameComp->IsGameEnd() ||
        !gameComp->IsGameStart() || behaviourState == 0)
        return;
    // A long frame counts as 0.033 at most: a 0.2 second hitch takes only 0.033 off the
    // countdowns.
    const float delta = std::min(frameTime, 0.033f);
    if (Unstick(delta))
        return;
    curEnemyTimer -= delta;
    curTargetTimer -= delta;
    if (curEnemyTimer <= 0) {
        curEnemyTimer = 0;
        HandleSurvivorTimer();
    }
    if (curTargetTimer <= 0) {
        curTargetTimer = 0;
        HandleTargetTimer();
    }
    // Runs after the countdowns, so a return state picked above already leads back to B1 in this
    // tick.
    if (curStateHandle)
        curStateHandle->Update(delta);
}

}  // namespace Tovu
