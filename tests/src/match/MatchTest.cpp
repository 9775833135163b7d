// Whole matches on the shipped levels, headless and seeded: the controller's three callbacks are
// driven directly, as the HUD will drive them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/AIHooks.h"
#include "ai/AIMan.h"
#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"
#include "flow/GameComponents.h"
#include "flow/MatchSetupMaker.h"
#include "match/BoxTriggerComp.h"
#include "match/CameraTopDown.h"
#include "match/CharacterHooks.h"
#include "match/DoorComp.h"
#include "match/ExitComp.h"
#include "match/FootComp.h"
#include "match/GamePlayComp.h"
#include "match/HitmanCircleComp.h"
#include "match/HitmanComp.h"
#include "match/MatchHooks.h"
#include "match/MoveComp.h"
#include "match/Parameters.h"
#include "match/SpeedUpComp.h"
#include "match/SurvivorComp.h"

namespace Tovu {
namespace {

using Engine::GameObject;
using Engine::Vector3;
using STATE = GamePlayComp::STATE;

// Length of one simulated frame; Step below turns seconds into a number of these.
constexpr float kFrame = 1.0f / 60;

// What the match reported at its end. The counts start at -1, so a reported 0 can be told from no
// report.
struct Reported {
    bool called = false;
    bool win = false, isHitman = false;
    int key = -1, kill = -1, rescue = -1;
    int calls = 0;
};

// Stands in for the receiver of match results. A second report would overwrite the first, so the
// calls are counted to show that a match reports once.
class RecordingSink : public IMatchResultSink {
public:
    void GameEnd(bool win, bool isHitman, int key, int kill, int rescue) override {
        r.called = true;
        r.win = win;
        r.isHitman = isHitman;
        r.key = key;
        r.kill = kill;
        r.rescue = rescue;
        ++r.calls;
    }
    Reported r;
};

// Counts bus messages of one type and keeps the last payload.
class Listener {
public:
    // The closure captures this, so a Listener has to stay where it was built for as long as it is
    // registered. Tests create it before the match starts so that no early message is missed.
    explicit Listener(MsgType type)
        : type_(type), handler_(MsgHandler::Closure([this](const Payload& p) {
              ++count;
              last = p;
          })) {
        MsgDispatcher::Register(type_, handler_);
    }
    // Unregisters the very handler that was registered, before the captured object goes away.
    ~Listener() { MsgDispatcher::UnRegister(type_, handler_); }
    int count = 0;
    Payload last;

private:
    MsgType type_;
    MsgHandler handler_;
};

// Characters become bots without a brain for the scope: the test alone moves them.
struct BotsStandStill {
    BotsStandStill() {
        // The factories are global, so this has to be in force before the match creates its
        // characters; tests declare the object ahead of Start.
        CharacterHooks::SetSurvivorAIFactory(nullptr);
        CharacterHooks::SetHitmanAIFactory(nullptr);
    }
    // Puts the usual factories back, so that later tests get thinking bots again.
    ~BotsStandStill() { InstallAIHooks(); }
};

class MatchTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        Engine::RegisterEngineComponents();
        RegisterGameComponents();
        // The character module's components, named by the templates.
        auto& r = Engine::ComponentRegistry::Instance();
        // The registry is shared by the whole process, and other code may have registered these
        // types already. One name is checked on behalf of all seven.
        if (!r.Has("CameraTopDown")) {
            r.Register<CameraTopDown>("CameraTopDown");
            r.Register<FootComp>("FootComp");
            r.Register<HitmanCircleComp>("HitmanCircleComp");
            r.Register<SpeedUpComp>("SpeedUpComp");
            r.Register<SurvivorComp>("SurvivorComp");
            r.Register<HitmanComp>("HitmanComp");
            r.Register<MoveComp>("MoveComp");
        }
    }
    // The hook keeps a pointer to a member of this fixture, so TearDown has to clear it before the
    // fixture is destroyed.
    void SetUp() override { MatchHooks::SetResultSink(&sink); }
    void TearDown() override {
        MatchHooks::SetResultSink(nullptr);
        // The win count lives in a singleton, and a value left behind would carry over into the
        // next test.
        Config::ConfigMan::Instance().SetWinCount(0);
    }

    // Loads `scene` for a player with `wins` wins and starts the match in PREPARE.
    GamePlayComp& Start(const char* scene, int wins, MatchParams params = {},
                        std::uint32_t seed = 7) {
        // The level number is one more than the wins, so 0 wins play level 1 and 5 wins play level
        // 6. Win count and seed are both set before the setup is made, which keeps its random
        // choices repeatable.
        Config::ConfigMan::Instance().SetWinCount(wins);
        Engine::Random::InitState(seed);
        const MatchSetup setup = MakeMatchSetup(params, wins + 1);
        auto op = world.LoadSceneAdditive(scene);
        Step(1.0f);  // the level loads, then the scene flow waits a second
        EXPECT_TRUE(op->isDone() && !op->failed()) << op->error();
        GamePlayComp* gp = GamePlayComp::Instance();
        EXPECT_NE(gp, nullptr);
        // Called by the test with the setup made above; the match then waits in PREPARE until
        // ReadyEnd.
        gp->GameSceneStart(scene, setup);
        return *gp;
    }
    void Step(float seconds) {
        // The half rounds to the nearest frame, so a product just under a whole number loses none:
        // 0.1 s gives 6 frames and 0.2 s gives 12.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            world.Step(kFrame);
    }
    // Puts the player's survivor next to `where` and lets the triggers fire.
    void WalkPlayerTo(GamePlayComp& gp, const Vector3& where) {
        // Relies on the player's survivor being first in the list, so it must not be used once the
        // player has become the hitman.
        SurvivorComp& s = *gp.survivorComps[0];
        ASSERT_NE(s.navMeshAgent, nullptr);
        // Warping skips the walk in between, so triggers along the way are not touched; the frames
        // that follow let the one at the target fire.
        s.navMeshAgent->Warp(where);
        Step(0.1f);
    }
    // Collects boxes by hasKey alone, so opened boxes are still in the result, and tests can ask
    // again after the keys are taken.
    static std::vector<BoxTriggerComp*> KeyedBoxes(const GamePlayComp& gp) {
        std::vector<BoxTriggerComp*> out;
        for (BoxTriggerComp* b : gp.boxTriggerComps)
            if (b->hasKey)
                out.push_back(b);
        return out;
    }

    Engine::World world;
    RecordingSink sink;
};

TEST_F(MatchTest, LevelOneKeysGatesAndEscapeReportTheKeys) {
    Listener getKey(MsgType::GetKey), skillInit(MsgType::OnSkillInit), win(MsgType::OnGameWin),
        stop(MsgType::StopCountDown), guide(MsgType::GuideStep);
    GamePlayComp& gp = Start("Tutorial", 0);

    // Preparation: one survivor, no hitman, boxes and exits hidden, input frozen, four keys.
    EXPECT_EQ(gp.gameState, STATE::PREPARE);
    ASSERT_EQ(gp.survivorComps.size(), 1u);
    EXPECT_EQ(gp.hitmanComp, nullptr);
    EXPECT_FALSE(gp.allBoxesGo->activeSelf());
    ASSERT_NE(gp.moveComp, nullptr);
    EXPECT_TRUE(gp.moveComp->isStopMove);
    EXPECT_GE(gp.bornPoints.size(), 5u);
    // The four keys lie in four different boxes here, as the level has enough of them.
    EXPECT_EQ(KeyedBoxes(gp).size(), 4u);
    std::vector<ExitComp*> exits;
    gp.gameScene->GetComponentsInChildren(exits, true);
    ASSERT_FALSE(exits.empty());
    for (ExitComp* e : exits)
        EXPECT_FALSE(e->gameObject().activeSelf());
    for (BoxTriggerComp* b : gp.boxTriggerComps)  // the tutorial points at every box
        EXPECT_TRUE(b->transform().Find("Arrow")->gameObject().activeSelf());

    // The count-in ends: hunting starts a tenth of a second later, without a hitman change.
    gp.ReadyEnd();
    // ReadyEnd changes the state at once, while the hunt itself begins only after some frames.
    EXPECT_EQ(gp.gameState, STATE::HITMAN_CHANGE);
    Step(0.2f);
    EXPECT_EQ(gp.gameState, STATE::HUNTER);
    EXPECT_TRUE(gp.isGameStart);
    EXPECT_FALSE(gp.moveComp->isStopMove);
    EXPECT_TRUE(gp.allBoxesGo->activeSelf());
    EXPECT_EQ(skillInit.count, 0);
    EXPECT_FALSE(gp.selfIsHitman);

    // The player's survivor touches the four keyed boxes.
    for (BoxTriggerComp* b : KeyedBoxes(gp)) {
        // Stops 0.9 short of the box's centre along z, near enough for its trigger to fire.
        WalkPlayerTo(gp, b->transform().position() + Vector3(0, 0, 0.9f));
        EXPECT_TRUE(b->isOpen);
        // The key message comes some time after the touch, so each box gets its delay before the
        // messages are counted.
        Step(0.6f);
    }
    EXPECT_EQ(getKey.count, 4);
    EXPECT_TRUE(getKey.last.GetBool(1));  // opened by the player
    // The survivor's own count must agree with the number of messages on the bus.
    EXPECT_EQ(gp.survivorComps[0]->ownKey, 4);
    EXPECT_GE(guide.count, 1);  // the first key's guide step
    Step(1.0f);
    for (BoxTriggerComp* b : KeyedBoxes(gp))
        EXPECT_FALSE(b->gameObject().activeSelf());

    // The HUD has counted four keys: the gates open and the exits appear.
    gp.BoxOpenAllDoor();
    EXPECT_EQ(gp.gameState, STATE::DOOR_OPEN);
    EXPECT_EQ(gp.doorOpen, 1);
    EXPECT_TRUE(gp.moveComp->isStopMove);
    for (ExitComp* e : exits)
        EXPECT_TRUE(e->gameObject().activeSelf());
    // Long enough for the door cut-scene to finish; input stays frozen until it does.
    Step(5.0f);
    EXPECT_EQ(gp.gameState, STATE::HUNTER);
    EXPECT_FALSE(gp.moveComp->isStopMove);
    for (DoorComp* d : gp.doorComps)
        EXPECT_FALSE(d->transform().Find("Model")->gameObject().activeSelf());
    EXPECT_EQ(guide.last.GetInt(0), 3);

    // Through the exit: the survivor wins with its four keys.
    WalkPlayerTo(gp, exits[0]->transform().Find("GameEnd")->position());
    // The state and the stopped countdown are checked before another frame runs, while the win
    // message is given a few frames to arrive.
    EXPECT_EQ(gp.gameState, STATE::SURVIVOR_WIN);
    EXPECT_TRUE(gp.isGameEnd);
    EXPECT_EQ(stop.count, 1);
    Step(0.1f);
    // An assertion, because the payload read next means nothing unless a message came.
    ASSERT_EQ(win.count, 1);
    EXPECT_TRUE(win.last.GetBool(0));
    EXPECT_EQ(win.last.GetInt(1), 4);
    ASSERT_TRUE(sink.r.called);
    EXPECT_TRUE(sink.r.win);
    EXPECT_FALSE(sink.r.isHitman);
    EXPECT_EQ(sink.r.key, 4);
    EXPECT_EQ(sink.r.kill, 0);
    EXPECT_EQ(sink.r.rescue, 0);

    // A late time-out changes nothing.
    gp.TimeEnd();
    // The added frames would let a second, delayed report come through, and the call count below
    // would catch it.
    Step(0.1f);
    EXPECT_EQ(gp.gameState, STATE::SURVIVOR_WIN);
    EXPECT_EQ(sink.r.calls, 1);
}

TEST_F(MatchTest, TimeOutAsSurvivorLosesOnceWithoutAHitman) {
    Listener lose(MsgType::OnGameLose);
    MatchParams params;
    // The chosen id has to turn up twice: as the survivor's skin and as the first value of the
    // lose message.
    params.survivorId = 3;
    GamePlayComp& gp = Start("Tutorial", 0, params);
    EXPECT_EQ(gp.survivorComps[0]->skinId, 3);
    gp.ReadyEnd();
    Step(0.2f);
    gp.TimeEnd();
    EXPECT_TRUE(gp.isGameEnd);
    EXPECT_EQ(gp.gameState, STATE::SURVIVOR_LOSE);
    EXPECT_TRUE(gp.moveComp->isStopMove);
    // With no hitman there is nothing to show first, so the message has to be there without
    // another frame.
    ASSERT_EQ(lose.count, 1);
    EXPECT_EQ(lose.last.GetInt(0), 3);
    EXPECT_TRUE(lose.last.GetBool(1));
    EXPECT_TRUE(sink.r.called);
    EXPECT_FALSE(sink.r.win);
    EXPECT_FALSE(sink.r.isHitman);
    // The second call has to stop at the finished state, or the loss would be reported twice.
    gp.TimeEnd();
    EXPECT_EQ(lose.count, 1);
    EXPECT_EQ(sink.r.calls, 1);
}

TEST_F(MatchTest, PlayerChosenAsHitmanHuntsAndWinsOnTimeOut) {
    Listener skillInit(MsgType::OnSkillInit), win(MsgType::OnGameWin);
    MatchParams params;
    // A startType of 2 puts the player on the hitman side, whatever the level's chances are.
    params.startType = 2;
    params.hitmanId = 4;
    GamePlayComp& gp = Start("Map1", 5, params);
    // Read after Start, once the match has settled how many bots it has. The list then holds one
    // more for the player, who is still a survivor.
    const int bots = AIMan::Instance().survivorCount;
    ASSERT_GE(bots, 1);
    EXPECT_EQ(gp.survivorComps.size(), static_cast<std::size_t>(bots + 1));
    gp.ReadyEnd();
    // One second in, the change is still running although the hitman already exists; the hunt
    // begins within the next second.
    Step(1.0f);
    EXPECT_EQ(gp.gameState, STATE::HITMAN_CHANGE);
    ASSERT_NE(gp.hitmanComp, nullptr);
    EXPECT_TRUE(gp.selfIsHitman);
    EXPECT_EQ(gp.hitmanComp->skinId, 4);
    EXPECT_EQ(gp.survivorComps.size(), static_cast<std::size_t>(bots));  // the player's went
    EXPECT_EQ(gp.moveComp->hitmanComp, gp.hitmanComp);
    // Taking the player's survivor out closes the gap in the list, so each idx has to equal its
    // new position and those who remain are bots.
    for (std::size_t i = 0; i < gp.survivorComps.size(); ++i) {
        EXPECT_EQ(gp.survivorComps[i]->idx, static_cast<int>(i));
        EXPECT_TRUE(gp.survivorComps[i]->isAI);
    }
    Step(1.0f);
    EXPECT_EQ(gp.gameState, STATE::HUNTER);
    EXPECT_EQ(gp.hitmanComp->hitmanState, HitmanState::MOVE);
    ASSERT_EQ(skillInit.count, 1);
    // The first value tells whether the player is a survivor, the second is the skin id. It is
    // true in the level two test, where a bot hunts.
    EXPECT_FALSE(skillInit.last.GetBool(0));
    EXPECT_EQ(skillInit.last.GetInt(1), 4);

    gp.TimeEnd();
    EXPECT_EQ(gp.gameState, STATE::HITMAN_WIN);
    // The result is held back: nothing is sent 2.0 s after the time-out, and the message must be
    // there at 2.6 s.
    Step(2.0f);
    EXPECT_EQ(win.count, 0);  // the show-off runs first
    Step(0.6f);
    ASSERT_EQ(win.count, 1);
    EXPECT_FALSE(win.last.GetBool(0));
    EXPECT_EQ(win.last.GetInt(1), gp.hitmanComp->killNum);
    EXPECT_TRUE(sink.r.win);
    EXPECT_TRUE(sink.r.isHitman);
    // A hitman collects no keys, so the report says 0.
    EXPECT_EQ(sink.r.key, 0);
}

TEST_F(MatchTest, ABotEscapingWhileThePlayerHuntsIsTheHitmansLoss) {
    Listener lose(MsgType::OnGameLose), stop(MsgType::StopCountDown);
    MatchParams params;
    params.startType = 2;
    params.hitmanId = 2;
    GamePlayComp& gp = Start("Map1", 5, params);
    gp.ReadyEnd();
    // Two seconds take the match through the hitman change and into the hunt, which the gates need
    // before they can be opened.
    Step(2.0f);
    ASSERT_EQ(gp.gameState, STATE::HUNTER);
    ASSERT_TRUE(gp.selfIsHitman);
    ASSERT_FALSE(gp.survivorComps.empty());
    gp.BoxOpenAllDoor();
    Step(5.0f);
    ASSERT_EQ(gp.gameState, STATE::HUNTER);
    std::vector<ExitComp*> exits;
    gp.gameScene->GetComponentsInChildren(exits, true);
    ASSERT_FALSE(exits.empty());
    // The player's survivor has left the list, so the first entry is a bot here.
    SurvivorComp& bot = *gp.survivorComps[0];
    ASSERT_NE(bot.navMeshAgent, nullptr);
    bot.navMeshAgent->Warp(exits[0]->transform().Find("GameEnd")->position());
    Step(0.1f);
    EXPECT_EQ(gp.gameState, STATE::HITMAN_LOSE);
    EXPECT_EQ(bot.survivorState, SurvivorState::GAME_END);
    EXPECT_TRUE(gp.isGameEnd);
    EXPECT_EQ(stop.count, 1);
    // Together with the 0.1 s above this makes 6.6 s without a message; the result has to arrive
    // within the second after that.
    Step(6.5f);
    EXPECT_EQ(lose.count, 0);  // close-ups and the cage come first
    GameObject* cage = nullptr;
    // The cage is looked for among the direct children of the scene, by name.
    for (Engine::Transform* c : gp.gameScene->transform().children())
        if (c->gameObject().name() == "Cage")
            cage = &c->gameObject();
    ASSERT_NE(cage, nullptr);
    // By now the cage has come down, so its height matches the hitman's to within 0.05.
    EXPECT_NEAR(cage->transform().position().y, gp.hitmanComp->transform().position().y, 0.05f);
    Step(1.0f);
    ASSERT_EQ(lose.count, 1);
    EXPECT_EQ(lose.last.GetInt(0), 2);
    EXPECT_FALSE(lose.last.GetBool(1));
    EXPECT_FALSE(sink.r.win);
    EXPECT_TRUE(sink.r.isHitman);
    EXPECT_EQ(sink.r.key, 0);
    // A time-out after the result is ignored.
    gp.TimeEnd();
    Step(0.1f);
    EXPECT_EQ(gp.gameState, STATE::HITMAN_LOSE);
    EXPECT_EQ(sink.r.calls, 1);
}

TEST_F(MatchTest, SideByChanceFollowsTheLevelsHitmanRate) {
    // Level 3 gives the hitman side with probability 1.
    MatchParams params;
    params.hitmanId = 5;
    // Two wins make this level 3. No startType is given, so the side is left to the level's rate.
    GamePlayComp& gp = Start("Map1", 2, params);
    gp.ReadyEnd();
    Step(2.0f);
    ASSERT_NE(gp.hitmanComp, nullptr);
    EXPECT_TRUE(gp.selfIsHitman);
    EXPECT_EQ(gp.hitmanComp->skinId, 5);
}

TEST_F(MatchTest, AResultDuringTheDoorCutSceneKeepsItsStateAndFrozenInput) {
    GamePlayComp& gp = Start("Tutorial", 0);
    gp.ReadyEnd();
    Step(0.2f);
    gp.BoxOpenAllDoor();
    // The time-out lands one second into the cut-scene, while it still has work left to do.
    Step(1.0f);
    gp.TimeEnd();
    EXPECT_EQ(gp.gameState, STATE::SURVIVOR_LOSE);
    // The end of the cut-scene normally returns to HUNTER and frees the input. After a result it
    // has to finish opening the gates but do neither of those.
    Step(5.0f);  // the cut-scene runs to its end
    EXPECT_EQ(gp.gameState, STATE::SURVIVOR_LOSE);
    EXPECT_TRUE(gp.moveComp->isStopMove);
    for (DoorComp* d : gp.doorComps)
        EXPECT_FALSE(d->transform().Find("Model")->gameObject().activeSelf());
}

TEST_F(MatchTest, TheLastKeyFoundAfterTheResultOpensNoDoors) {
    GamePlayComp& gp = Start("Tutorial", 0);
    gp.ReadyEnd();
    Step(0.2f);
    gp.TimeEnd();
    ASSERT_EQ(gp.gameState, STATE::SURVIVOR_LOSE);
    gp.BoxOpenAllDoor();
    Step(5.0f);
    EXPECT_EQ(gp.gameState, STATE::SURVIVOR_LOSE);
    // The counter is 1 after a normal opening, so 0 shows that the call was turned away and not
    // merely hidden by the final state.
    EXPECT_EQ(gp.doorOpen, 0);
}

TEST_F(MatchTest, ALevelWithoutItemPointsSpawnsNoItems) {
    Config::ConfigMan::Instance().SetWinCount(0);
    // Start is not used here, because the item points have to be removed between loading the level
    // and starting the match.
    world.LoadSceneAdditive("Tutorial");
    Step(0.2f);
    world.Destroy(
        GameObject::Find("GameScene")->transform().Find("Scene/ItemPoints")->gameObject());
    Step(1.0f);
    GamePlayComp& gp = *GamePlayComp::Instance();
    gp.GameSceneStart("Tutorial", MakeMatchSetup({}, 1));
    EXPECT_TRUE(gp.items.randomItemPoints.empty());
    EXPECT_EQ(gp.items.itemPosRandIdx, 0);
    gp.ReadyEnd();
    // Covers the first batch and two refills, so both paths run with no points to choose from.
    Step(0.2f + Parameters::Get().startItemRandomTime + Parameters::Get().randomItemTime * 2);
    // The first batch still counts as done when it could place nothing, which leaves the list
    // empty without an endless retry.
    EXPECT_TRUE(gp.items.hasFirstGen);
    EXPECT_TRUE(gp.items.itemList.empty());
}

TEST_F(MatchTest, LevelTwoTurnsTheSecondSurvivorIntoAHarmlessHitman) {
    Listener guide(MsgType::GuideStep), skillInit(MsgType::OnSkillInit);
    GamePlayComp& gp = Start("Tutorial", 1);
    ASSERT_EQ(gp.survivorComps.size(), 2u);
    // Consecutive spawn points from the first.
    EXPECT_LT(Engine::Vec3::Distance(gp.survivorComps[0]->transform().position(),
                                     gp.bornPoints[0]->position()),
              0.5f);
    EXPECT_LT(Engine::Vec3::Distance(gp.survivorComps[1]->transform().position(),
                                     gp.bornPoints[1]->position()),
              0.5f);
    // Kept to show later that the survivor left over is this very object and not a new one in its
    // place.
    SurvivorComp* player = gp.survivorComps[0];
    gp.ReadyEnd();
    // The change takes longer when a bot becomes the hitman in this level, so the test waits 5.5
    // s.
    Step(5.5f);
    EXPECT_EQ(gp.gameState, STATE::HUNTER);
    ASSERT_NE(gp.hitmanComp, nullptr);
    EXPECT_FALSE(gp.selfIsHitman);
    ASSERT_EQ(gp.survivorComps.size(), 1u);
    // The list had two entries and the second became the hitman, so the player's own is the one
    // that stays.
    EXPECT_EQ(gp.survivorComps[0], player);
    EXPECT_FALSE(player->isAI);
    EXPECT_TRUE(gp.hitmanComp->isAI);
    // This level's harmless hitman is recognised by its kill distance of -1.
    EXPECT_EQ(gp.hitmanComp->killDis, -1);
    EXPECT_EQ(guide.last.GetInt(0), 4);
    ASSERT_EQ(skillInit.count, 1);
    EXPECT_TRUE(skillInit.last.GetBool(0));

    // Time runs out with the player a survivor: a loss; the hitman is frozen.
    gp.TimeEnd();
    EXPECT_EQ(gp.gameState, STATE::SURVIVOR_LOSE);
    // A hitman without an agent counts as frozen; testing for null first also keeps the second
    // half from going through a null pointer.
    EXPECT_TRUE(gp.hitmanComp->navMeshAgent == nullptr || gp.hitmanComp->navMeshAgent->isStopped);
}

TEST_F(MatchTest, ItemsSpawnInABatchThenRefillOneAtATime) {
    BotsStandStill still;  // the item counts are the test's own, not picked up by bots
    // Level 4 weighs bananas 1 to shoes 3; the tutorial yard has item points.
    GamePlayComp& gp = Start("Tutorial", 3, MatchParams{2, 1, 1, 1, 1, 1, 1});
    const Parameters& p = Parameters::Get();
    // Noted before the batch is spawned, since the index may move on as items are placed.
    const int firstPoint = gp.items.itemPosRandIdx;
    gp.ReadyEnd();
    Step(2.0f);
    ASSERT_EQ(gp.gameState, STATE::HUNTER);
    // The hunt has begun, but the first batch waits for startItemRandomTime.
    EXPECT_TRUE(gp.items.itemList.empty());
    Step(p.startItemRandomTime + 0.1f);
    ASSERT_TRUE(gp.items.hasFirstGen);
    const int n = static_cast<int>(gp.items.itemList.size());
    // The first batch is one larger than the drawn number: a minItem of 2 and a maxItem of 5 would
    // allow 3 to 6 items.
    EXPECT_GE(n, static_cast<int>(p.minItem) + 1);
    EXPECT_LE(n, static_cast<int>(p.maxItem) + 1);
    int bananas = 0;
    const int points = static_cast<int>(gp.items.randomItemPoints.size());
    for (int i = 0; i < n; ++i) {
        GameObject& item = *gp.items.itemList[static_cast<std::size_t>(i)];
        ASSERT_TRUE(item.name() == "banana" || item.name() == "shoes") << item.name();
        // Adds 1 for a banana and 0 for shoes.
        bananas += item.name() == "banana";
        // Consecutive item points from the random start, wrapping.
        const Vector3 at =
            gp.items.randomItemPoints[static_cast<std::size_t>((firstPoint + i) % points)]
                ->position();
        // With 6 points and a start at 4, the items stand on points 4, 5, 0 and so on.
        EXPECT_LT(Engine::Vec3::Distance(item.transform().position(), at), 0.01f);
    }

    // Pick-ups bring the count to 2: one item every randomItemTime until maxItem.
    while (gp.items.itemList.size() > 2) {
        // The reference is taken before the entry leaves the list, and the object is destroyed
        // only after that, so the list does not keep a destroyed item.
        GameObject& item = *gp.items.itemList.back();
        EXPECT_TRUE(gp.items.RemoveItem(item));
        world.Destroy(item);
    }
    // An object that was never an item is refused with false.
    EXPECT_FALSE(gp.items.RemoveItem(gp.gameScene->transform().gameObject()));
    Step(0.1f);
    Step(p.randomItemTime);
    // One interval adds one item, from 2 to 3; the 0.1 s above allows for rounding in the timer.
    EXPECT_EQ(gp.items.itemList.size(), 3u);
    Step(p.randomItemTime * 3);
    // Refilling stops at maxItem exactly, although the first batch may be one larger.
    EXPECT_EQ(gp.items.itemList.size(), static_cast<std::size_t>(p.maxItem));
    Step(p.randomItemTime * 2);
    // Two more intervals at the limit must add nothing.
    EXPECT_EQ(gp.items.itemList.size(), static_cast<std::size_t>(p.maxItem));
    // Items left from the first batch are counted a second time, which does no harm because the
    // total only has to be above zero.
    for (const auto& item : gp.items.itemList)
        bananas += item->name() == "banana";
    EXPECT_GT(bananas, 0);
}

TEST_F(MatchTest, LevelOneSpawnsOnlyShoesAndStopsSpawningAfterTheEnd) {
    GamePlayComp& gp = Start("Tutorial", 0);  // Banana weight 0
    gp.ReadyEnd();
    // The hunt starts within the first 0.2 s; the rest covers the delay before the first batch and
    // a small margin.
    Step(0.2f + Parameters::Get().startItemRandomTime + 0.1f);
    ASSERT_FALSE(gp.items.itemList.empty());
    for (const auto& item : gp.items.itemList)
        EXPECT_EQ(item->name(), "shoes");
    gp.TimeEnd();
    // The list is emptied so that refilling would be due: two intervals later it has to be empty
    // still, because the match is over.
    while (!gp.items.itemList.empty()) {
        GameObject& item = *gp.items.itemList.back();
        gp.items.RemoveItem(item);
        world.Destroy(item);
    }
    Step(Parameters::Get().randomItemTime * 2);
    EXPECT_TRUE(gp.items.itemList.empty());
}

TEST_F(MatchTest, FewerThanFourBoxesShareTheKeysAndYieldOneKeyEach) {
    Listener getKey(MsgType::GetKey);
    Config::ConfigMan::Instance().SetWinCount(0);
    auto op = world.LoadSceneAdditive("Tutorial");
    Step(0.2f);
    std::vector<BoxTriggerComp*> boxes;
    GameObject::Find("GameScene/Scene/AllBoxes")->GetComponentsInChildren(boxes, true);
    ASSERT_GE(boxes.size(), 3u);
    // Keeps the first three boxes. This happens before GameSceneStart, so the match never deals a
    // key to a destroyed one.
    for (std::size_t i = 3; i < boxes.size(); ++i)
        world.Destroy(boxes[i]->gameObject());
    Step(1.0f);
    GamePlayComp& gp = *GamePlayComp::Instance();
    gp.GameSceneStart("Tutorial", MakeMatchSetup({}, 1));
    ASSERT_EQ(gp.boxTriggerComps.size(), 3u);
    // Four keys go to three boxes, so every box has at least one and one box is dealt more.
    EXPECT_EQ(KeyedBoxes(gp).size(), 3u);
    gp.ReadyEnd();
    Step(0.2f);
    for (BoxTriggerComp* b : gp.boxTriggerComps) {
        // Opened directly, without a character near. The false says that it was not the player,
        // and it comes back as the second value of the key message.
        b->PlayOpenAnim(false);
        b->PlayOpenAnim(false);  // a second touch does nothing
    }
    Step(0.6f);
    // Three messages: neither the extra key nor the second call on each box gives another.
    EXPECT_EQ(getKey.count, 3);
    EXPECT_FALSE(getKey.last.GetBool(1));
    // A keyed box switches its collider off when it opens.
    for (BoxTriggerComp* b : gp.boxTriggerComps)
        EXPECT_FALSE(b->GetComponent<Engine::Collider>()->enabled());
}

TEST_F(MatchTest, AnUnkeyedBoxOpensFadesAndGoesWithoutAKey) {
    Listener getKey(MsgType::GetKey);
    GamePlayComp& gp = Start("Tutorial", 0);
    gp.ReadyEnd();
    Step(0.2f);
    BoxTriggerComp* plain = nullptr;
    for (BoxTriggerComp* b : gp.boxTriggerComps)
        if (!b->hasKey)
            plain = b;
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->transform().Find("key")->gameObject().activeSelf());
    plain->PlayOpenAnim(true);
    // A box without a key stays for about a second and a half: it is still active at 1.4 s and
    // gone at 1.6 s.
    Step(1.4f);
    EXPECT_TRUE(plain->gameObject().activeSelf());
    // Unlike a keyed box, this one keeps its collider while it fades.
    EXPECT_TRUE(plain->GetComponent<Engine::Collider>()->enabled());
    Step(0.2f);
    EXPECT_FALSE(plain->gameObject().activeSelf());
    EXPECT_EQ(getKey.count, 0);
}

TEST_F(MatchTest, QueriesMapsAndPoolsFollowTheCharactersStates) {
    BotsStandStill still;  // the test sets the characters' states itself
    GamePlayComp& gp = Start("Map1", 5, MatchParams{1, 1, 1, 1, 1, 1, 1});
    gp.ReadyEnd();
    Step(6.0f);
    ASSERT_EQ(gp.gameState, STATE::HUNTER);
    ASSERT_NE(gp.hitmanComp, nullptr);
    EXPECT_FALSE(gp.selfIsHitman);  // startType 1 never hands the player the hitman
    ASSERT_GE(gp.survivorComps.size(), 2u);
    SurvivorComp& a = *gp.survivorComps[0];
    SurvivorComp& b = *gp.survivorComps[1];
    // Positions stay valid through the queries below, because no frame runs until the footprint
    // check.
    const Vector3 at = a.transform().position();

    // CheckAllSurvivorDead counts survivors being cured as down.
    for (SurvivorComp* s : gp.survivorComps)
        s->survivorState = SurvivorState::IN_CURE;
    EXPECT_TRUE(gp.CheckAllSurvivorDead());
    b.survivorState = SurvivorState::DEAD;
    EXPECT_TRUE(gp.CheckAllSurvivorDead());
    // One survivor who has escaped is enough to make the answer false, even with the others down.
    a.survivorState = SurvivorState::GAME_END;
    EXPECT_FALSE(gp.CheckAllSurvivorDead());

    // SurvivorMap: the hitman first, downed survivors left out, cured and escaped ones kept.
    std::vector<IdPos> map;
    gp.queries.SurvivorMap(map);
    // The hitman adds one entry and the downed survivor removes one, so the size equals the number
    // of survivors.
    ASSERT_EQ(map.size(), gp.survivorComps.size());  // hitman + all but b
    EXPECT_EQ(map[0].pos, &gp.hitmanComp->transform());
    EXPECT_EQ(map[0].skinId, gp.hitmanComp->skinId);
    for (std::size_t i = 1; i < map.size(); ++i)
        EXPECT_NE(map[i].pos, &b.transform());

    // Downed survivors nobody cures are found; moving ones are the hitman's prey.
    SurvivorComp* found = nullptr;
    EXPECT_TRUE(gp.queries.SFindDeadSurvivor(b.transform().position(), 1.0f, found));
    EXPECT_EQ(found, &b);
    // Having someone assigned to cure it takes a downed survivor off the list of those who need
    // help.
    b.whoCureMeSurvivorComp = &a;
    EXPECT_FALSE(gp.queries.SFindDeadSurvivor(b.transform().position(), 1.0f, found));
    EXPECT_FALSE(gp.queries.HFindSurvivor(at, 1.0f, found));  // a has escaped
    // The same place and radius as the failed search above, so the state alone makes the
    // difference.
    a.survivorState = SurvivorState::MOVE;
    EXPECT_TRUE(gp.queries.HFindSurvivor(at, 1.0f, found));
    EXPECT_EQ(found, &a);
    EXPECT_TRUE(gp.queries.SFindHitman(gp.hitmanComp->transform().position(), 0.5f));
    EXPECT_FALSE(
        gp.queries.SFindHitman(gp.hitmanComp->transform().position() + Vector3(50, 0, 0), 5));

    // Opened boxes are skipped, the next one in range is found.
    std::vector<BoxTriggerComp*> sorted = gp.boxTriggerComps;
    const Vector3 origin = sorted[0]->transform().position();
    std::sort(sorted.begin(), sorted.end(), [&](BoxTriggerComp* x, BoxTriggerComp* y) {
        return Engine::Vec3::Distance(origin, x->transform().position()) <
               Engine::Vec3::Distance(origin, y->transform().position());
    });
    // Reaches just past the third nearest box. Once the two nearer ones are marked open, at least
    // one closed box is sure to be in range.
    const float range = Engine::Vec3::Distance(origin, sorted[2]->transform().position()) + 0.1f;
    sorted[0]->isOpen = true;
    sorted[1]->isOpen = true;
    // Asked several times, so a choice that varies between calls is held to the same rules on each
    // of them.
    for (int draw = 0; draw < 8; ++draw) {
        BoxTriggerComp* box = nullptr;
        ASSERT_TRUE(gp.queries.SFindBoxTrigger(origin, range, box));
        EXPECT_FALSE(box->isOpen);
        EXPECT_LT(Engine::Vec3::Distance(origin, box->transform().position()), range);
    }
    std::vector<Engine::Transform*> boxMap;
    gp.queries.BoxTriggerMap(boxMap);
    // One entry for the player and one per box, less the two opened: 8 boxes would give 7.
    EXPECT_EQ(boxMap.size(), 1 + gp.boxTriggerComps.size() - 2);
    EXPECT_EQ(boxMap[0], &a.transform());
    // Hiding the parent hides the boxes, so none may be found although closed ones are in range.
    gp.allBoxesGo->SetActive(false);
    BoxTriggerComp* none = nullptr;
    EXPECT_FALSE(gp.queries.SFindBoxTrigger(origin, range, none));
    gp.allBoxesGo->SetActive(true);

    // Spawn points within the radius, else the zero vector.
    const Vector3 born = gp.bornPoints[2]->position();
    EXPECT_EQ(gp.queries.RandomBornPos(born, 0.5f), born);
    // A caller cannot tell this answer from a spawn point at the origin, so zero has to be read as
    // nothing found.
    EXPECT_EQ(gp.queries.RandomBornPos(Vector3(500, 0, 500), 3), Vector3(0, 0, 0));

    // Footprints: made when the match loads, tinted by character id with the last colour past
    // the list, and back in the pool when they have faded.
    const std::size_t filled = gp.pools.footPool.size();
    ASSERT_GT(filled, 0u);
    // The pool hands out from its back, so this is the footprint that the next call will use.
    GameObject& foot = *gp.pools.footPool.back();
    EXPECT_FALSE(foot.activeSelf());
    gp.pools.ShowFoot(a.transform(), 99);
    EXPECT_EQ(gp.pools.footPool.size(), filled - 1);
    EXPECT_TRUE(foot.activeSelf());
    ASSERT_NE(foot.GetComponent<FootComp>(), nullptr);
    EXPECT_EQ(foot.GetComponent<FootComp>()->color, gp.pools.footColors.back());
    EXPECT_NEAR(foot.transform().position().y, 0.15f, 1e-4);
    Step(3.2f);
    EXPECT_FALSE(foot.activeSelf());
    // Asserted before the next footprint is taken, since the same object comes up again only if
    // the pool is back to its old state.
    ASSERT_EQ(gp.pools.footPool.size(), filled);
    gp.pools.ShowFoot(a.transform(), 1);
    EXPECT_TRUE(foot.activeSelf());  // the same object again
    // Id 1 takes the first colour, so ids count from 1 while the list counts from 0.
    EXPECT_EQ(foot.GetComponent<FootComp>()->color, gp.pools.footColors.front());

    // Effects too: a hit effect handed out and back is the same object, parked under the
    // controller in between.
    Engine::Ref<GameObject> hit(gp.pools.TakeEffect(gp.sp_damage, a.transform()));
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->activeInHierarchy());
    EXPECT_EQ(hit->transform().parent(), &a.transform());
    // Kept as a plain pointer, because returning the effect clears the reference.
    GameObject* first = hit.get();
    gp.pools.ReturnEffect(gp.sp_damage, hit);
    EXPECT_FALSE(hit);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &gp.transform());
    Engine::Ref<GameObject> again(gp.pools.TakeEffect(gp.sp_damage, a.transform()));
    EXPECT_EQ(again.get(), first);
}

}  // namespace
}  // namespace Tovu
