// The decision rules of the two behaviour machines, on a flat navigation floor with a scripted
// match around the bot.
#include <gtest/gtest.h>

#include "ai/AIRows.h"
#include "ai/HitmanAIComp.h"
#include "ai/HitmanStateHandles.h"
#include "ai/SurvivorAIComp.h"
#include "ai/SurvivorStateHandles.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"

namespace Tovu {
namespace {

using Engine::GameObject;
using Engine::Vector3;

// Run takes 60 steps for a second, so the step length and that count must change together.
constexpr float kFrame = 1.0f / 60;

// The match as the survivor bot sees it: every answer is a field the test sets.
struct StageSurvivor final : SurvivorAIContext {
    int gameState = AIStates::kGameHunter;
    bool gameStart = true, gameEnd = false;
    int doorOpen = 0;
    bool hasHitman = true, hitmanInClone = false, seesHitman = false;
    // Far outside the scan radius of 8, so the hitman plays no part until a test moves it.
    Vector3 hitmanPos{100, 0, 100};
    float scanRadius = 8;
    // Null means the search finds nothing. A test can set one for a single decision and clear it
    // again to see whether the bot keeps its target.
    GameObject *door = nullptr, *box = nullptr, *fallen = nullptr;
    bool fallenHasCurer = false;
    int state = AIStates::kSurvivorMove;
    // Counts of the callbacks the bot makes, so a test can tell one call from several.
    int keys = 0, opened = 0, leaveCure = 0, startCure = 0, beCure = 0;
    std::string anim;
    Engine::NavMeshAgent* agent = nullptr;
    // Must be filled before the context goes to Init, as the bot picks its behaviour rows from
    // this list.
    AIEntityRowList rows;

    int GameState() const override { return gameState; }
    bool IsGameStart() const override { return gameStart; }
    bool IsGameEnd() const override { return gameEnd; }
    int DoorOpen() const override { return doorOpen; }
    float H3Rate() const override { return 0.2f; }
    bool HasHitman() const override { return hasHitman; }
    Vector3 HitmanPosition() const override { return hitmanPos; }
    float HitmanScanRadius() const override { return scanRadius; }
    bool HitmanInClone() const override { return hitmanInClone; }
    bool SFindHitman(const SurvivorAIComp&) override { return seesHitman; }
    GameObject* SFindDoor(const SurvivorAIComp&) override { return door; }
    GameObject* SFindBoxTrigger(const SurvivorAIComp&) override { return box; }
    GameObject* SFindDeadSurvivor(const SurvivorAIComp&) override { return fallen; }
    // A fixed point with no random draw, so asking for a position does not disturb a seeded
    // sequence.
    Vector3 RandomBornPos(const Vector3&, float) override { return {0, 0, 0}; }
    void PlayOpenAnim(GameObject&) override { ++opened; }
    int SurvivorState() const override { return state; }
    // Writes the same field that SurvivorState reads, so a state the bot sets feeds back into its
    // next tick.
    void SetSurvivorState(int s) override { state = s; }
    // A move counts as ended once the agent has no path, so the agent must be set before the bot
    // runs.
    bool IsMoveEnd() const override { return !agent->hasPath(); }
    void PlayAnim(std::string_view name) override { anim = name; }
    void LeaveCure() override { ++leaveCure; }
    void AddOwnKey() override { ++keys; }
    Engine::NavMeshAgent* Agent() override { return agent; }
    const AIEntityRowList& EntityRows() const override { return rows; }
    bool HasCurer(GameObject&) const override { return fallenHasCurer; }
    void StartCure(GameObject&) override { ++startCure; }
    void StartBeCure(GameObject&) override { ++beCure; }
};

// The same kind of scripted match for the hitman, with fewer settings: the game has always started
// and never ended, and animation calls are dropped.
struct StageHitman final : HitmanAIContext {
    int gameState = AIStates::kGameHunter;
    int doorOpen = 0;
    int hitmanState = AIStates::kHitmanMove;
    GameObject *survivor = nullptr, *door = nullptr, *box = nullptr;
    Engine::NavMeshAgent* agent = nullptr;
    AIEntityRowList rows;
    int GameState() const override { return gameState; }
    bool IsGameStart() const override { return true; }
    bool IsGameEnd() const override { return false; }
    int DoorOpen() const override { return doorOpen; }
    GameObject* HFindSurvivor(const HitmanAIComp&) override { return survivor; }
    GameObject* HFindDoor(const HitmanAIComp&) override { return door; }
    GameObject* HFindBoxTrigger(const HitmanAIComp&) override { return box; }
    Vector3 RandomBornPos(const Vector3&, float) override { return {0, 0, 0}; }
    int HitmanState() const override { return hitmanState; }
    void PlayAnim(std::string_view) override {}
    // Acts on the real agent, so a stop asked for by the behaviour does hold the walk.
    void StopMove(bool stop) override { agent->isStopped = stop; }
    bool IsMoveEnd() const override { return !agent->hasPath(); }
    Engine::NavMeshAgent* Agent() override { return agent; }
    const AIEntityRowList& EntityRows() const override { return rows; }
};

// Reads the config of the shared AIMan, so these tests follow the shipped tables and change with
// them.
AIEntityRowList Group(const char* name) {
    return AIMan::Instance().config().Data<Config::AIEntity>().FindAll_group(name);
}

struct Floor : ::testing::Test {
    Engine::World world;
    Floor() {
        // A fixed seed makes the random behaviour choices the same on every run.
        world.random().InitState(42);
        world.CreateObject("Floor").AddComponent<Engine::NavMeshSurface>().size = {40, 0, 40};
    }
    GameObject& Thing(const char* name, Vector3 at) {
        GameObject& go = world.CreateObject(name);
        go.transform().SetPosition(at);
        return go;
    }
    Engine::NavMeshAgent& Walker(GameObject& go) {
        auto& agent = go.AddComponent<Engine::NavMeshAgent>();
        agent.speed = 3;
        return agent;
    }
    // Checks the condition after each step and stops at the first success; without a condition it
    // runs the full time, so 5 seconds are 300 steps. Running out of time is not reported here, so
    // callers must assert the result themselves.
    void Run(float seconds, const std::function<bool()>& until = {}) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world.Step(kFrame);
            if (until && until())
                return;
        }
    }
};

// A survivor bot at the origin, attached and already in its first state when a test begins. The
// order of the members matters: the agent is added to go, and the component comes after the agent
// it will steer.
struct SurvivorBot : Floor {
    GameObject& go = Thing("Bot", {0, 0, 0});
    Engine::NavMeshAgent& agent = Walker(go);
    SurvivorAIComp& ai = go.AddComponent<SurvivorAIComp>();
    StageSurvivor* stage = nullptr;
    SurvivorBot() {
        auto s = std::make_unique<StageSurvivor>();
        // Keeps a plain pointer before ownership moves into the component. Tests change the match
        // through it, and it is valid as long as the component holds the context.
        stage = s.get();
        stage->agent = &agent;
        stage->rows = Group("SurvNovice1");  // property 1, behaviours 4 and 1 / 2
        ai.Init(std::move(s));
        ai.AttachAI();
    }
};

TEST(AIDraws, B1WeightsPickTheFirstRunningSumReachingTheDraw) {
    Engine::World world;
    // WANDER has weight 0 and IDLE1 and IDLE2 have 5 each, so the running sums are 0, 5 and 10.
    // The draw is 0 to 9: 0 is already reached by the first sum and gives WANDER despite its zero
    // weight, 1 to 5 give IDLE1, and 6 to 9 give IDLE2.
    std::array<int, 11> w{0, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        world.random().InitState(seed);
        Engine::RandomGenerator mirror(seed);
        const int r = mirror.Range(0, 10);
        const int expect = r == 0   ? SurvivorAIComp::WANDER
                           : r <= 5 ? SurvivorAIComp::IDLE1
                                    : SurvivorAIComp::IDLE2;
        EXPECT_EQ(AIRows::PickB1State(w, 10), expect) << "r = " << r;
    }
    // With no weights at all the first sum, 0, reaches the draw of 0, so the bot falls back to
    // WANDER.
    std::array<int, 11> none{};
    EXPECT_EQ(AIRows::PickB1State(none, 0), SurvivorAIComp::WANDER);
}

// The shipped rows of the bot's gate-shut entity row, read here the way a designer reads them.
struct ShippedRow {
    const Config::AIProperty::Row* property;
    const Config::AISurvivorBehavior1::Row* b1;
    const Config::AISurvivorBehavior2::Row* b2;
};
// Takes the row for the given gate state with Chased 0 and follows its three ids into their
// tables. The set must hold such a row.
ShippedRow RowOf(const AIEntityRowList& rows, int doorOpen) {
    const Config::AIEntity::Row* e = AIMan::AIEntityRow(rows, doorOpen, 0);
    AIMan& man = AIMan::Instance();
    return {man.GetAIPropertyByID(e->Property), man.GetAISurvivorBehavior1ByID(e->Behavior1),
            man.GetAISurvivorBehavior2ByID(e->Behavior2)};
}

TEST_F(SurvivorBot, ReadsItsRowsAndStartsInACalmState) {
    const ShippedRow row = RowOf(stage->rows, 0);
    EXPECT_EQ(ai.behaviourState, 1);
    EXPECT_FLOAT_EQ(ai.viewRadius(), std::stof(row.property->viewRadius));
    EXPECT_FLOAT_EQ(ai.enemyTimer1, std::stof(row.property->enemy1));
    EXPECT_FLOAT_EQ(ai.targetTimer2, std::stof(row.property->target2));
    // The total is the upper bound of the draw, so it must equal the sum of all eleven weights or
    // some states would be chosen too often or never.
    int total = 0;
    for (const std::string* w : {&row.b1->Wander, &row.b1->Idle1, &row.b1->Idle2, &row.b1->Idle3,
                                 &row.b1->Idle4, &row.b1->Idle5, &row.b1->Idle6, &row.b1->Idle7,
                                 &row.b1->Idle8, &row.b1->Idle9, &row.b1->Idle10})
        total += std::stoi(*w);
    EXPECT_EQ(ai.totalB1Weights, total);
    EXPECT_EQ(ai.b2TargetWeightsDic[2], std::stoi(row.b2->BoxTrigger));
    // The first state is drawn by weight, so only its range is fixed.
    EXPECT_GE(ai.curState(), SurvivorAIComp::WANDER);
    EXPECT_LE(ai.curState(), SurvivorAIComp::IDLE10);
    EXPECT_FLOAT_EQ(ai.curEnemyTimer, ai.enemyTimer1);
}

TEST_F(SurvivorBot, B1ToB1KeepsTheTimersAndB2ReloadsThem) {
    // Neither timer is at its loaded value now, so a reload would show.
    ai.curEnemyTimer = 0.7f;
    ai.curTargetTimer = 0.9f;
    ai.ChangeToB1State();
    EXPECT_FLOAT_EQ(ai.curEnemyTimer, 0.7f);
    EXPECT_FLOAT_EQ(ai.curTargetTimer, 0.9f);
    // Crossing from B1 to B2 loads the second pair of timers; crossing back further down loads the
    // first pair.
    ai.ChangeToB2TargetState(SurvivorAIComp::OTHER_RETURN);
    EXPECT_FLOAT_EQ(ai.curEnemyTimer, ai.enemyTimer2);
    EXPECT_FLOAT_EQ(ai.curTargetTimer, ai.targetTimer2);
    ai.curTargetTimer = 0.5f;
    ai.ChangeToB2TargetState(SurvivorAIComp::OTHER_RETURN);  // B2 to B2 keeps them
    EXPECT_FLOAT_EQ(ai.curTargetTimer, 0.5f);
    ai.ChangeToB1State();
    EXPECT_FLOAT_EQ(ai.curEnemyTimer, ai.enemyTimer1);
    EXPECT_FLOAT_EQ(ai.curTargetTimer, ai.targetTimer1);
    // There were four changes in this test, and each one leaves a cure. Attaching the bot may have
    // added more, hence the lower bound.
    EXPECT_GE(stage->leaveCure, 4);
}

TEST_F(SurvivorBot, TargetTimerWithoutCandidatesChecksEveryFrame) {
    ai.b2TargetWeightsDic = {0, 0, 0, 0, 0};  // nothing to choose
    // Shorter than one frame of about 0.0167 seconds, so the first tick uses it up. It is held at
    // 0 and not reloaded, which makes the next tick look for a target again.
    ai.curTargetTimer = 0.01f;
    // Large enough never to run out here, so the hitman check cannot change the state.
    ai.curEnemyTimer = 100;
    const int state = ai.curState();
    ai.Tick(kFrame);
    EXPECT_EQ(ai.curTargetTimer, 0);
    ai.Tick(kFrame);
    EXPECT_EQ(ai.curTargetTimer, 0);
    EXPECT_EQ(ai.behaviourState, 1);
    // Only OtherReturn on offer: the target timer restarts at target1 and B1 goes on.
    ai.b2TargetWeightsDic = {0, 0, 0, 0, 10};
    // OtherReturn is the last weight and needs nothing in sight, so it can be chosen on an empty
    // stage.
    ai.Tick(kFrame);
    EXPECT_FLOAT_EQ(ai.curTargetTimer, ai.targetTimer1);
    EXPECT_EQ(ai.behaviourState, 1);
    if (ai.curState() != SurvivorAIComp::WANDER) {
        EXPECT_EQ(ai.curState(), state);
    }
}

TEST_F(SurvivorBot, GateOpeningSwitchesRowAndOffersEscape) {
    GameObject& gate = Thing("Gate", {4, 0, 0});
    GameObject& exits = Thing("Exit", {});
    exits.transform().SetParent(&gate.transform(), false);
    // The only point below Exit, so the escape target must have z = 3 however the point is picked.
    Thing("E1", {4, 0, 3}).transform().SetParent(&exits.transform());
    stage->door = &gate;
    stage->doorOpen = 1;
    // A target timer of 0 forces a choice in the next tick, and the large enemy timer keeps the
    // hitman check out of it.
    ai.curTargetTimer = 0;
    ai.curEnemyTimer = 100;
    ai.Tick(kFrame);
    // DoorEscape of the gate-open row.
    EXPECT_EQ(ai.b2TargetWeightsDic[1], std::stoi(RowOf(stage->rows, 1).b2->DoorEscape));
    // No box and no fallen team-mate in sight: OtherReturn and DoorEscape are on offer.
    for (int i = 0; i < 200 && ai.curState() != SurvivorAIComp::DOOR_ESCAPE; ++i) {
        // Zeroing the timer forces a fresh draw each frame. OtherReturn can win any of them, so
        // the loop allows up to 200 tries.
        ai.curTargetTimer = 0;
        ai.Tick(kFrame);
    }
    ASSERT_EQ(ai.curState(), SurvivorAIComp::DOOR_ESCAPE);
    // The cast is valid only because the assertion above has fixed the current state.
    auto* escape = static_cast<SurvivorHandleB2DoorEscape*>(ai.Handler(ai.curState()));
    EXPECT_NEAR(escape->targetPos.z, 3, 1e-4f);
    // The target position is already stored, so the bot must reach the exit although the gate is
    // no longer found.
    stage->door = nullptr;
    Run(5, [&] { return ai.isWin; });
    EXPECT_TRUE(ai.isWin);
}

TEST_F(SurvivorBot, CloneScalesFleeAndProvokeOnly) {
    const ShippedRow row = RowOf(stage->rows, 0);
    const float esc = std::stof(row.b2->HitmanEscape), pro = std::stof(row.b2->HitmanProvoke),
                ret = std::stof(row.b2->HitmanReturn);
    // The weights are computed in this call, so it has to run again after the clone flag changes.
    ai.RefreshAIRow();
    EXPECT_NEAR(ai.b2HitmanWeightsList[0], esc, 1e-5f);
    EXPECT_NEAR(ai.totalB2HitmanWeights, esc + pro + ret, 1e-5f);
    stage->hitmanInClone = true;
    ai.RefreshAIRow();
    // The stage's H3Rate is 0.2. Weights of 50, 30 and 20 would become 10, 6 and 20, with a total
    // of 36 in place of 100. The total must follow, or the draw would run past the last sum.
    EXPECT_NEAR(ai.b2HitmanWeightsList[0], esc * 0.2f, 1e-5f);
    EXPECT_NEAR(ai.b2HitmanWeightsList[1], pro * 0.2f, 1e-5f);
    EXPECT_NEAR(ai.b2HitmanWeightsList[2], ret, 1e-5f);
    EXPECT_NEAR(ai.totalB2HitmanWeights, (esc + pro) * 0.2f + ret, 1e-5f);
}

TEST_F(SurvivorBot, SeenHitmanMakesItFleeOrIgnore) {
    stage->seesHitman = true;
    // Two units behind the bot on z, so straight away is towards positive z.
    stage->hitmanPos = {0, 0, -2};
    int fled = 0, ignored = 0;
    for (int i = 0; i < 60; ++i) {
        // Each round starts again from calm behaviour with the enemy timer run out, so the tick
        // makes one new choice between fleeing, provoking and ignoring.
        ai.ChangeToB1State();
        ai.curEnemyTimer = 0;
        ai.curTargetTimer = 100;
        ai.Tick(kFrame);
        if (ai.curState() == SurvivorAIComp::HITMAN_ESCAPE) {
            ++fled;
            // Flight heads away from the hitman, within 120 degrees of straight away.
            const Vector3 dest = agent.destination();
            // At 120 degrees from straight away the cosine is -0.5, so the target may lie up to
            // half a view radius back towards the hitman. With a radius of 10 the bound is -5.1,
            // the extra 0.1 being tolerance.
            EXPECT_GT(dest.z - go.transform().position().z, -ai.viewRadius() * 0.51f);
        } else if (ai.behaviourState == 1) {
            ++ignored;
            EXPECT_FLOAT_EQ(ai.curEnemyTimer, ai.enemyTimer1);  // HITMAN_RETURN restarts it
        }
    }
    // The choice is weighted, so only the presence of both outcomes over the 60 rounds is checked,
    // not how often each occurs.
    EXPECT_GT(fled, 0);
    EXPECT_GT(ignored, 0);
    // Out of sight again: back to calm behaviour.
    ai.ChangeToB2HitmanState();
    stage->seesHitman = false;
    stage->hitmanPos = {30, 0, 30};
    Run(1, [&] { return ai.behaviourState == 1 && ai.curState() <= SurvivorAIComp::IDLE10; });
    EXPECT_LE(ai.curState(), SurvivorAIComp::IDLE10);
}

TEST_F(SurvivorBot, OpensASeenBoxAndCountsIt) {
    GameObject& box = Thing("Box", {5, 0, 2});
    stage->box = &box;
    // Index 2 is the box. It alone has weight, so the choice has to fall on it.
    ai.b2TargetWeightsDic = {0, 0, 50, 0, 0};
    ai.curTargetTimer = 0;
    ai.curEnemyTimer = 100;
    ai.Tick(kFrame);
    ASSERT_EQ(ai.curState(), SurvivorAIComp::BOX_TRIGGER);
    // The box is no longer found once it is chosen; the bot must walk to the one it remembers.
    stage->box = nullptr;
    Run(6, [&] { return stage->opened > 0; });
    // One visit opens the box once and adds one key, and the bot is calm again afterwards.
    EXPECT_EQ(stage->opened, 1);
    EXPECT_EQ(stage->keys, 1);
    EXPECT_LT(AIFlatDistance(go.transform().position(), box.transform().position()), 1.3f);
    EXPECT_EQ(ai.behaviourState, 1);
}

TEST_F(SurvivorBot, CuresAFallenTeamMateUnlessSomeoneElseStarted) {
    GameObject& mate = Thing("Mate", {3, 0, -3});
    stage->fallen = &mate;
    // Index 3 is the cure, again the only weight, so the fallen team-mate is the one possible
    // target.
    ai.b2TargetWeightsDic = {0, 0, 0, 20, 0};
    ai.curTargetTimer = 0;
    ai.curEnemyTimer = 100;
    ai.Tick(kFrame);
    ASSERT_EQ(ai.curState(), SurvivorAIComp::SURVIVOR_CURE);
    stage->fallen = nullptr;
    Run(5, [&] { return stage->startCure > 0; });
    EXPECT_EQ(stage->startCure, 1);
    // Both sides are told: the bot starts the cure and the team-mate starts being cured, once
    // each.
    EXPECT_EQ(stage->beCure, 1);
    EXPECT_EQ(stage->state, AIStates::kSurvivorStartCure);

    // Second time, another survivor got there first.
    stage->state = AIStates::kSurvivorMove;
    mate.transform().SetPosition({-3, 0, 3});
    stage->fallen = &mate;
    stage->fallenHasCurer = true;
    // Leaves the cure behaviour, so the next tick chooses a target anew.
    ai.ChangeToB1State();
    ai.curTargetTimer = 0;
    ai.Tick(kFrame);
    ASSERT_EQ(ai.curState(), SurvivorAIComp::SURVIVOR_CURE);
    stage->fallen = nullptr;
    // Keeps the target timer from running out, so the return to calm has to come from finding the
    // curer and not from a new choice.
    ai.curTargetTimer = 100;
    Run(5, [&] { return ai.behaviourState == 1; });
    EXPECT_EQ(ai.behaviourState, 1);
    // Still the count from the first cure: the second walk ended without starting another.
    EXPECT_EQ(stage->startCure, 1);
}

TEST_F(SurvivorBot, IdleKeepsTheAgentAsItWas) {
    agent.SetDestination({8, 0, 8});
    agent.isStopped = false;
    // Force an idle state.
    ai.b1WeightsList = {0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Set by hand to match the changed weights, because the draw uses this total.
    ai.totalB1Weights = 10;
    // A draw of 0 still gives WANDER, as its sum of 0 is reached at once; 1 to 9 give IDLE1. The
    // loop repeats until an idle state comes up.
    do {
        ai.ChangeToB1State();
    } while (ai.curState() != SurvivorAIComp::IDLE1);
    // Idling changes the animation only: the agent keeps its path and goes on walking.
    EXPECT_FALSE(agent.isStopped);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(stage->anim, "Idle");
}

TEST_F(SurvivorBot, FrozenWhileDownHitOrOutsideTheHunt) {
    const float before = ai.curEnemyTimer;
    // In each of these states a tick must return before it counts down any timer.
    for (int s : {AIStates::kSurvivorBeAttack, AIStates::kSurvivorDead, AIStates::kSurvivorGameEnd,
                  AIStates::kSurvivorInCure}) {
        stage->state = s;
        ai.Tick(kFrame);
        EXPECT_FLOAT_EQ(ai.curEnemyTimer, before);
    }
    // Back to moving first, so that the game state alone is what stops the next tick.
    stage->state = AIStates::kSurvivorMove;
    stage->gameState = 4;  // DOOR_OPEN
    ai.Tick(kFrame);
    EXPECT_FLOAT_EQ(ai.curEnemyTimer, before);
    stage->gameState = AIStates::kGameHunter;
    ai.Tick(kFrame);
    // Shows that the timer does run under normal conditions, so the checks above prove a freeze
    // and not a dead timer.
    EXPECT_LT(ai.curEnemyTimer, before);
}

// The hitman's counterpart of SurvivorBot, with the same member order and the same borrowed
// pointer to its context. Unlike the survivor it is not yet in a behaviour state after AttachAI,
// so most tests call ChangeToB1State first.
struct HitmanBot : Floor {
    GameObject& go = Thing("Hitman", {0, 0, 0});
    Engine::NavMeshAgent& agent = Walker(go);
    HitmanAIComp& ai = go.AddComponent<HitmanAIComp>();
    StageHitman* stage = nullptr;
    HitmanBot() {
        auto s = std::make_unique<StageHitman>();
        stage = s.get();
        stage->agent = &agent;
        stage->rows = Group("HitPatrol");  // property 13 (view 9), behaviours 2 and 3 / 5
        ai.Init(std::move(s));
        ai.AttachAI();
    }
};

TEST_F(HitmanBot, WaitsForTheFirstCalmStateAndReloadsTimersOnEveryChange) {
    EXPECT_EQ(ai.behaviourState, 0);
    EXPECT_EQ(ai.curState(), 0);
    // Ticking alone does not start the machine; the first calm state has to be asked for.
    ai.Tick(kFrame);
    EXPECT_EQ(ai.curState(), 0);
    ai.ChangeToB1State();
    EXPECT_EQ(ai.behaviourState, 1);
    ai.curEnemyTimer = 0.1f;
    ai.ChangeToB1State();
    EXPECT_FLOAT_EQ(ai.curEnemyTimer, ai.enemyTimer1);  // always, also B1 to B1
    ai.ChangeToB2State(HitmanAIComp::BOX_WANDER);
    EXPECT_FLOAT_EQ(ai.curTargetTimer, ai.targetTimer2);
}

TEST_F(HitmanBot, NoChaseOrReturnWeightStillReturns) {
    ai.ChangeToB1State();
    GameObject& s = Thing("Survivor", {2, 0, 0});
    stage->survivor = &s;
    // Indices 3 and 4 are the chase and the return. With both at 0 a seen survivor leaves nothing
    // to draw from, and the hitman must still end in a calm state with a fresh enemy timer.
    ai.b2WeightsDic[3] = 0;
    ai.b2WeightsDic[4] = 0;
    ai.curEnemyTimer = 0;
    ai.curTargetTimer = 100;
    ai.Tick(kFrame);
    EXPECT_EQ(ai.behaviourState, 1);  // SURVIVOR_RETURN went back to B1 in the same frame
    EXPECT_LE(ai.curState(), HitmanAIComp::IDLE10);
    EXPECT_FLOAT_EQ(ai.curEnemyTimer, ai.enemyTimer1);
}

TEST_F(HitmanBot, TargetChoiceFollowsTheRunningSums) {
    GameObject& gate = Thing("Gate", {3, 0, 0});
    GameObject& wander = Thing("Wander", {});
    wander.transform().SetParent(&gate.transform(), false);
    // A point below the gate's Wander child, so that walking around the gate has somewhere to go.
    Thing("W", {3, 0, 2}).transform().SetParent(&wander.transform());
    GameObject& box = Thing("Box", {-3, 0, 0});
    stage->door = &gate;
    stage->box = &box;
    ai.ChangeToB1State();
    // Return, door and box have 10 each, giving running sums of 10, 20 and 30; chase and return
    // from a survivor have none.
    ai.b2WeightsDic = {10, 10, 10, 0, 0};
    for (std::uint32_t seed = 0; seed < 60; ++seed) {
        world.random().InitState(seed);
        Engine::RandomGenerator mirror(seed);
        const int c = mirror.Range(0, 30);
        // Leaves the B2 state of the round before. This change draws from the generator too, which
        // would put it out of step with the mirror.
        ai.ChangeToB1State();
        world.random().InitState(seed);  // the draw for c is the next one
        ai.curEnemyTimer = 100;
        ai.curTargetTimer = 0;
        // Tick runs the handler too; OTHER_RETURN goes back to B1 at once.
        ai.HandleTargetTimer();
        // The draw is 0 to 29. A value equal to a sum still belongs to that entry: 10 gives
        // OTHER_RETURN, 11 to 20 give DOOR_WANDER, and 21 to 29 give BOX_WANDER.
        const int expect = c <= 10   ? HitmanAIComp::OTHER_RETURN
                           : c <= 20 ? HitmanAIComp::DOOR_WANDER
                                     : HitmanAIComp::BOX_WANDER;
        EXPECT_EQ(ai.curState(), expect) << "c = " << c;
    }
}

TEST_F(HitmanBot, ChasesASeenSurvivorAndGivesUpWhenItIsOutOfView) {
    // About 5.7 units away, inside the view radius of 9.
    GameObject& s = Thing("Survivor", {4, 0, 4});
    stage->survivor = &s;
    ai.ChangeToB1State();
    ai.b2WeightsDic = {0, 0, 0, 10, 0};  // nothing else to do: the target timer finds nothing
    ai.curEnemyTimer = 0;
    ai.Tick(kFrame);
    ASSERT_EQ(ai.curState(), HitmanAIComp::SURVIVOR_CHASE);
    // The search finds nobody from here on, yet the chase goes on: it follows the survivor it
    // already has and ends by distance.
    stage->survivor = nullptr;
    Run(3);
    EXPECT_EQ(ai.curState(), HitmanAIComp::SURVIVOR_CHASE);
    EXPECT_LT(Engine::Vec3::Distance(go.transform().position(), s.transform().position()), 2.5f);
    s.transform().SetPosition({-15, 0, -15});  // far beyond the view radius of 9
    // A single tick is enough to give up, with no wait for a timer.
    ai.Tick(kFrame);
    EXPECT_EQ(ai.behaviourState, 1);
}

TEST_F(HitmanBot, FrozenUnlessMoving) {
    ai.ChangeToB1State();
    const float before = ai.curEnemyTimer;
    // Any hitman state but moving stops the countdown; the second half of the test shows it
    // running again after the return to moving.
    stage->hitmanState = 2;  // ATTACK
    ai.Tick(kFrame);
    EXPECT_FLOAT_EQ(ai.curEnemyTimer, before);
    stage->hitmanState = AIStates::kHitmanMove;
    ai.Tick(kFrame);
    EXPECT_LT(ai.curEnemyTimer, before);
}

}  // namespace
}  // namespace Tovu
