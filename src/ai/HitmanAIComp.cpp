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

namespace {
HitmanAIComp::ContextFactory& Factory() {
    static HitmanAIComp::ContextFactory factory;
    return factory;
}
}  // namespace

HitmanAIComp::HitmanAIComp() = default;
HitmanAIComp::~HitmanAIComp() = default;

void HitmanAIComp::SetContextFactory(ContextFactory factory) {
    Factory() = std::move(factory);
}

void HitmanAIComp::Init(GamePlayComp& gamePlay, HitmanComp& hitmanComp) {
    if (!Factory()) {
        Engine::Log::Error("hitman AI of \"{}\": the AI hooks are not installed",
                           gameObject().name());
        return;
    }
    Init(Factory()(gamePlay, hitmanComp));
}

void HitmanAIComp::Init(std::unique_ptr<HitmanAIContext> context) {
    gameComp = std::move(context);
    behaviourState = 0;
    curStateHandle = nullptr;
    curState_ = 0;
    b1StateHandleDic[0] = std::make_unique<HitmanHandleB1Wander>();
    for (int n = 1; n <= 10; ++n)
        b1StateHandleDic[static_cast<std::size_t>(n)] =
            std::make_unique<HitmanHandleB1Idle>(static_cast<float>(n));
    b2StateHandleDic[0] = std::make_unique<HitmanHandleB2DoorWander>();
    b2StateHandleDic[1] = std::make_unique<HitmanHandleB2BoxWander>();
    b2StateHandleDic[2] = std::make_unique<HitmanHandleB2OtherReturn>();
    b2StateHandleDic[3] = std::make_unique<HitmanHandleB2SurvivorChase>();
    b2StateHandleDic[4] = std::make_unique<HitmanHandleB2SurvivorReturn>();
    for (auto& h : b1StateHandleDic)
        h->Init(*this, *gameComp);
    for (auto& h : b2StateHandleDic)
        h->Init(*this, *gameComp);
}

void HitmanAIComp::AttachAI() {
    if (gameComp)
        AttachAI(gameComp->EntityRows());
}

void HitmanAIComp::AttachAI(const AIEntityRowList& entityRows) {
    AIEntityRows = entityRows;
    RefreshAIRow();
}

IHitmanStateHandle* HitmanAIComp::Handler(int state) const {
    if (state >= WANDER && state <= IDLE10)
        return b1StateHandleDic[static_cast<std::size_t>(state - WANDER)].get();
    if (state >= DOOR_WANDER && state <= SURVIVOR_RETURN)
        return b2StateHandleDic[static_cast<std::size_t>(state - DOOR_WANDER)].get();
    return nullptr;
}

void HitmanAIComp::RefreshAIRow() {
    if (!gameComp)
        return;
    const Config::AIEntity::Row* row =
        AIMan::AIEntityRow(AIEntityRows, gameComp->DoorOpen(), Chased);
    if (!row) {
        if (!reportedNoRow_)
            Engine::Log::Error(
                "hitman AI of \"{}\": its entity set has no AIEntity row with DoorOpen {} and "
                "Chased {}",
                gameObject().name(), gameComp->DoorOpen(), Chased);
        reportedNoRow_ = true;
        return;
    }
    reportedNoRow_ = false;
    // Rows never change while the game runs: a row already read gives the same values.
    if (row == lastRow_)
        return;
    lastRow_ = row;
    AIRows::Property p;
    if (AIRows::ReadProperty(*row, p)) {
        viewRadiusValue = p.viewRadius;
        enemyTimer1 = p.enemy1;
        enemyTimer2 = p.enemy2;
        targetTimer1 = p.target1;
        targetTimer2 = p.target2;
    }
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

void HitmanAIComp::SwitchTo(int state) {
    IHitmanStateHandle* next = Handler(state);
    if (curStateHandle)
        curStateHandle->Exit();
    curStateHandle = next;
    curState_ = state;
    if (curStateHandle)
        curStateHandle->Enter();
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

HitmanAIComp::B1State HitmanAIComp::RandomB1State() {
    return static_cast<B1State>(AIRows::PickB1State(b1WeightsList, totalB1Weights));
}

void HitmanAIComp::HandleSurvivorTimer() {
    RefreshAIRow();
    Engine::GameObject* survivor = gameComp->HFindSurvivor(*this);
    if (!survivor)
        return;
    const int w104 = Weight(SURVIVOR_CHASE);
    const int w105 = Weight(SURVIVOR_RETURN);
    const int r = w104 + w105 > 0 ? Engine::Random::Range(0, w104 + w105) : 0;
    if (r < w104) {
        ChangeToB2State(SURVIVOR_CHASE);
        auto* chase = static_cast<HitmanHandleB2SurvivorChase*>(Handler(SURVIVOR_CHASE));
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
    std::array<Candidate, 3> candidates;
    std::size_t count = 0;
    if (Weight(OTHER_RETURN) > 0)
        candidates[count++] = {OTHER_RETURN, Weight(OTHER_RETURN), nullptr};
    if (Engine::GameObject* door = gameComp->HFindDoor(*this); door && Weight(DOOR_WANDER) > 0)
        candidates[count++] = {DOOR_WANDER, Weight(DOOR_WANDER), door};
    if (Engine::GameObject* box = gameComp->HFindBoxTrigger(*this); box && Weight(BOX_WANDER) > 0)
        candidates[count++] = {BOX_WANDER, Weight(BOX_WANDER), box};
    if (count == 0)
        return;
    int total = 0;
    for (std::size_t i = 0; i < count; ++i)
        total += candidates[i].weight;
    const int c = total > 0 ? Engine::Random::Range(0, total) : 0;
    const Candidate* choice = &candidates[count - 1];
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += candidates[i].weight;
        if (sum >= c) {
            choice = &candidates[i];
            break;
        }
    }
    ChangeToB2State(choice->state);
    if (choice->state == DOOR_WANDER) {
        static_cast<HitmanHandleB2DoorWander*>(Handler(DOOR_WANDER))->InitDoorComp(*choice->object);
    } else if (choice->state == BOX_WANDER) {
        auto* h = static_cast<HitmanHandleB2BoxWander*>(Handler(BOX_WANDER));
        h->boxTriggerComp = choice->object;
        h->MoveWander();
    }
}

Vector3 HitmanAIComp::position() const {
    return gameObject().transform().position();
}

Vector3 HitmanAIComp::FindTarget() {
    return AIRows::FindTarget(
        position(), viewRadiusValue, gameComp->Agent(), scratchPath_,
        [this](const Vector3& p, float r) { return gameComp->RandomBornPos(p, r); });
}

void HitmanAIComp::SetDestination(const Vector3& target) {
    if (Engine::NavMeshAgent* agent = gameComp->Agent(); agent && agent->isActiveAndEnabled())
        agent->SetDestination(target);
}

bool HitmanAIComp::Unstick(float delta) {
    if (!stuck_.Apply(gameComp->Agent(), position(), delta))
        return false;
    ChangeToB1State();
    return true;
}

void HitmanAIComp::Update() {
    Tick(Engine::Time::deltaTime());
}

void HitmanAIComp::Tick(float frameTime) {
    if (!gameComp || gameComp->HitmanState() != AIStates::kHitmanMove)
        return;
    if (gameComp->GameState() != AIStates::kGameHunter || gameComp->IsGameEnd() ||
        !gameComp->IsGameStart() || behaviourState == 0)
        return;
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
    if (curStateHandle)
        curStateHandle->Update(delta);
}

}  // namespace Tovu
