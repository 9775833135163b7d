/*
 * Chooses the behaviour of a computer-run survivor. Tick first updates the current handle, then
 * runs down an enemy countdown that leads to a reaction to the hitman and a target countdown that
 * leads to a box, a fallen survivor, a gate or a return to calm. Both draw by weights taken from
 * the current entity row, which are refreshed just before a draw. Init has to precede AttachAI,
 * which reads the row and enters the first B1 state.
 */
#include "ai/SurvivorAIComp.h"

#include <algorithm>
#include <cmath>

#include "ai/AIRows.h"
#include "ai/AITableValue.h"
#include "ai/SurvivorStateHandles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Tovu {

using Engine::Vector3;

SurvivorAIComp::SurvivorAIComp() : BotAIOf("survivor") {}
SurvivorAIComp::~SurvivorAIComp() = default;

void SurvivorAIComp::Init(std::unique_ptr<SurvivorAIContext> context) {
    // Stored first, because the handles below receive *gameComp.
    gameComp = std::move(context);
    std::vector<std::unique_ptr<BotState>> b2;
    auto add = [&](std::unique_ptr<ISurvivorStateHandle> h) {
        h->Init(*this, *gameComp);
        b2.push_back(std::move(h));
    };
    // Same order as the B2State enum, so that Handler(state) gives the type HandleTargetTimer
    // casts to. The first five also match the slots of b2TargetWeightsDic.
    add(std::make_unique<SurvivorHandleB2DoorWander>());
    add(std::make_unique<SurvivorHandleB2DoorEscape>());
    add(std::make_unique<SurvivorHandleB2BoxTrigger>());
    add(std::make_unique<SurvivorHandleB2SurvivorCure>());
    add(std::make_unique<SurvivorHandleB2OtherReturn>());
    add(std::make_unique<SurvivorHandleB2HitmanEscape>());
    add(std::make_unique<SurvivorHandleB2HitmanProvoke>());
    add(std::make_unique<SurvivorHandleB2HitmanReturn>());
    Bind(*gameComp, std::move(b2), "Idle");
}

// Without a context both calls return early, so no weights are read and no state is entered.
void SurvivorAIComp::AttachAI(const AIEntityRowList& entityRows) {
    AIEntityRows = entityRows;
    RefreshAIRow();
    ChangeToB1State();
}

void SurvivorAIComp::RefreshAIRow() {
    if (!gameComp)
        return;
    const Config::AIEntity::Row* row = CurrentRow();
    if (!row)
        return;
    // Rows never change while the game runs, so a row already read gives the same values; only
    // the clone scaling of the hitman weights depends on the moment.
    if (row != lastRow_) {
        lastRow_ = row;
        ReadProperty(*row);
        InitBehavior1(*row);
        // Null makes InitBehavior2 read the base weights of the new row.
        behaviour2_ = nullptr;
    }
    // Called even for an unchanged row, since the hitman may have entered or left his clone form
    // since the last refresh.
    InitBehavior2(*row);
}

void SurvivorAIComp::InitBehavior1(const Config::AIEntity::Row& row) {
    const Config::AISurvivorBehavior1::Row* b =
        AIMan::Instance().GetAISurvivorBehavior1ByID(row.Behavior1);
    if (!b) {
        Engine::Log::Error(
            "CSV/AIEntity: id {}, column Behavior1: AISurvivorBehavior1 \"{}\" does not exist",
            row.id, row.Behavior1);
        return;
    }
    AIRows::ReadBehaviour1(*b, "AISurvivorBehavior1", b1WeightsList, totalB1Weights);
}

void SurvivorAIComp::InitBehavior2(const Config::AIEntity::Row& row) {
    if (!behaviour2_) {
        behaviour2_ = AIMan::Instance().GetAISurvivorBehavior2ByID(row.Behavior2);
        if (!behaviour2_) {
            Engine::Log::Error(
                "CSV/AIEntity: id {}, column Behavior2: AISurvivorBehavior2 \"{}\" does not exist",
                row.id, row.Behavior2);
            return;
        }
        const auto& b = *behaviour2_;
        const char* t = "AISurvivorBehavior2";
        b2TargetWeightsDic[0] = AITable::Int(b.DoorWander, t, b.id, "DoorWander");
        b2TargetWeightsDic[1] = AITable::Int(b.DoorEscape, t, b.id, "DoorEscape");
        b2TargetWeightsDic[2] = AITable::Int(b.BoxTrigger, t, b.id, "BoxTrigger");
        b2TargetWeightsDic[3] = AITable::Int(b.SurvivorCure, t, b.id, "SurvivorCure");
        b2TargetWeightsDic[4] = AITable::Int(b.OtherReturn, t, b.id, "OtherReturn");
        hitmanBase_[0] = AITable::Float(b.HitmanEscape, t, b.id, "HitmanEscape");
        hitmanBase_[1] = AITable::Float(b.HitmanProvoke, t, b.id, "HitmanProvoke");
        hitmanBase_[2] = AITable::Float(b.HitmanReturn, t, b.id, "HitmanReturn");
    }
    // Starts again from the unscaled weights each time, so the rate never multiplies itself. With
    // base weights 20, 30, 50 and a rate of 1.5 the list becomes 30, 45, 50 and the total 125,
    // which lowers the share of HITMAN_RETURN from 50 to 40 percent.
    b2HitmanWeightsList = hitmanBase_;
    if (gameComp->HasHitman() && gameComp->HitmanInClone()) {
        b2HitmanWeightsList[0] *= gameComp->H3Rate();
        b2HitmanWeightsList[1] *= gameComp->H3Rate();
    }
    totalB2HitmanWeights = b2HitmanWeightsList[0] + b2HitmanWeightsList[1] + b2HitmanWeightsList[2];
}

void SurvivorAIComp::ChangeToB1State() {
    if (!gameComp)
        return;
    // The countdowns restart only when the bot comes from another behaviour. A change from one
    // calm state to the next lets them run on, so frequent calm changes cannot put off the
    // searches.
    if (behaviourState != 1) {
        curEnemyTimer = enemyTimer1;
        curTargetTimer = targetTimer1;
    }
    behaviourState = 1;
    SwitchTo(RandomB1State());
    gameComp->LeaveCure();
}

void SurvivorAIComp::ChangeToB2TargetState(B2State state) {
    if (behaviourState != 2) {
        curEnemyTimer = enemyTimer2;
        curTargetTimer = targetTimer2;
    }
    behaviourState = 2;
    SwitchTo(state);
    gameComp->LeaveCure();
}

void SurvivorAIComp::ChangeToB2HitmanState() {
    const B2State key = RandomB2HitmanState();
    // Ignoring the hitman does not switch handles: whatever the bot was doing goes on. The enemy
    // countdown restarts at its B1 length, and the target countdown follows only if the bot was in
    // B2.
    if (key == HITMAN_RETURN) {
        curEnemyTimer = enemyTimer1;
        if (behaviourState == 2) {
            behaviourState = 1;
            curTargetTimer = targetTimer1;
        }
    } else {
        if (behaviourState != 2) {
            curEnemyTimer = enemyTimer2;
            curTargetTimer = targetTimer2;
        }
        behaviourState = 2;
        SwitchTo(key);
    }
    gameComp->LeaveCure();
}

// Draws r between 0 and the total and returns the first state whose running sum reaches it. With
// weights 20, 30, 50 and r 35 the sums are 20 and then 50, so HITMAN_PROVOKE is chosen. The
// refresh comes first so that the clone scaling is current.
SurvivorAIComp::B2State SurvivorAIComp::RandomB2HitmanState() {
    RefreshAIRow();
    // The clamp keeps the range from turning round if the weights add up to less than 0.
    const float r = Engine::Random::Range(0.0f, std::max(0.0f, totalB2HitmanWeights));
    float sum = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        sum += b2HitmanWeightsList[k];
        if (sum >= r)
            return static_cast<B2State>(HITMAN_ESCAPE + static_cast<int>(k));
    }
    return HITMAN_RETURN;
}

void SurvivorAIComp::HandleTargetTimer() {
    RefreshAIRow();
    struct Candidate {
        B2State state;
        int weight;
        Engine::GameObject* object;
    };
    // Box, fallen survivor, return and gate add at most one entry each, so four slots are enough.
    std::array<Candidate, 4> candidates;
    std::size_t count = 0;
    auto weight = [this](B2State s) {
        return b2TargetWeightsDic[static_cast<std::size_t>(s - DOOR_WANDER)];
    };
    if (Engine::GameObject* box = gameComp->SFindBoxTrigger(*this); box && weight(BOX_TRIGGER) > 0)
        candidates[count++] = {BOX_TRIGGER, weight(BOX_TRIGGER), box};
    if (Engine::GameObject* fallen = gameComp->SFindDeadSurvivor(*this);
        fallen && weight(SURVIVOR_CURE) > 0)
        candidates[count++] = {SURVIVOR_CURE, weight(SURVIVOR_CURE), fallen};
    if (weight(OTHER_RETURN) > 0)
        candidates[count++] = {OTHER_RETURN, weight(OTHER_RETURN), nullptr};
    // Only one of the two gate states can compete: escape when DoorOpen() is 1, otherwise
    // wandering near the gate.
    const B2State gate = gameComp->DoorOpen() == 1 ? DOOR_ESCAPE : DOOR_WANDER;
    if (Engine::GameObject* door = gameComp->SFindDoor(*this); door && weight(gate) > 0)
        candidates[count++] = {gate, weight(gate), door};
    const Candidate* choice = PickByWeight(candidates, count);
    // The countdown is still 0 here, so the search is repeated on the next tick.
    if (!choice)
        return;

    // A calm bot keeps its current state and only waits another targetTimer1. A bot in B2 passes
    // through the OTHER_RETURN handle, whose next update leads to B1.
    if (choice->state == OTHER_RETURN) {
        curTargetTimer = targetTimer1;
        if (behaviourState == 2)
            ChangeToB2TargetState(OTHER_RETURN);
        return;
    }
    // The switch comes before the Init...Comp calls, because Enter resets target fields that those
    // calls fill in.
    ChangeToB2TargetState(choice->state);
    BotState* h = Handler(choice->state);
    switch (choice->state) {
        case DOOR_WANDER:
            static_cast<SurvivorHandleB2DoorWander*>(h)->InitDoorComp(*choice->object);
            break;
        case DOOR_ESCAPE:
            static_cast<SurvivorHandleB2DoorEscape*>(h)->InitDoorComp(*choice->object);
            break;
        case BOX_TRIGGER:
            static_cast<SurvivorHandleB2BoxTrigger*>(h)->InitBoxTriggerComp(*choice->object);
            break;
        case SURVIVOR_CURE:
            static_cast<SurvivorHandleB2SurvivorCure*>(h)->InitSurvivorComp(*choice->object);
            break;
        default:
            break;
    }
}

void SurvivorAIComp::HandleHitmanTimer() {
    // If no hitman is found the enemy countdown stays at 0, so the check runs each tick and the
    // bot can react as soon as one is.
    if (gameComp->SFindHitman(*this))
        ChangeToB2HitmanState();
}

void SurvivorAIComp::Resume() {
    if (Engine::NavMeshAgent* agent = gameComp->Agent())
        agent->isStopped = false;
}

void SurvivorAIComp::Stop() {
    if (Engine::NavMeshAgent* agent = gameComp->Agent())
        agent->isStopped = true;
}

void SurvivorAIComp::Tick(float frameTime) {
    if (!gameComp)
        return;
    const int s = gameComp->SurvivorState();
    // kSurvivorStartCure is not listed, so a bot that has started a cure still counts down and can
    // be drawn into another state.
    if (s == AIStates::kSurvivorBeAttack || s == AIStates::kSurvivorDead ||
        s == AIStates::kSurvivorGameEnd || s == AIStates::kSurvivorInCure)
        return;
    if (gameComp->GameState() != AIStates::kGameHunter || gameComp->IsGameEnd() ||
        !gameComp->IsGameStart() || isWin || behaviourState == 0)
        return;
    const float delta = std::min(frameTime, 0.033f);
    // When this returns true, neither the handle nor the countdowns advance in this tick.
    if (Unstick(delta))
        return;
    // Comes before the countdowns, so if the handle leaves B2 for B1 they are restarted first and
    // then reduced by this tick's delta.
    if (curStateHandle)
        curStateHandle->Update(delta);
    curEnemyTimer -= delta;
    curTargetTimer -= delta;
    // The hitman is handled before targets. A reaction that takes the bot from B1 into B2 also
    // restarts the target countdown, so a target search that was due in this tick does not
    // normally replace it.
    if (curEnemyTimer <= 0) {
        curEnemyTimer = 0;
        HandleHitmanTimer();
    }
    if (curTargetTimer <= 0) {
        curTargetTimer = 0;
        HandleTargetTimer();
    }
}

}  // namespace Tovu
