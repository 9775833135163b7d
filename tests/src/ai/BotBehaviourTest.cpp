// Bots in a real match on a shipped level: the controller, the characters, the props and the
// navigation are the game's own; a test only places a bot and narrows its weights.
#include <gtest/gtest.h>

#include <functional>

#include "ai/AIHooks.h"
#include "ai/AIMan.h"
#include "ai/HitmanAIComp.h"
#include "ai/SurvivorAIComp.h"
#include "config/ConfigMan.h"
#include "db/GameDataMan.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "flow/GameComponents.h"
#include "flow/MatchSetupMaker.h"
#include "match/BoxTriggerComp.h"
#include "match/GamePlayComp.h"
#include "match/HitmanComp.h"
#include "match/SurvivorComp.h"

namespace Tovu {
namespace {

using Engine::Vector3;
using STATE = GamePlayComp::STATE;
constexpr float kFrame = 1.0f / 60;

class BotMatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Engine::RegisterEngineComponents();
        RegisterGameComponents();
    }

    // Level 5's line-up (three bot survivors) on Map1, the player on `startType`'s side.
    void Start(int startType, std::uint32_t seed = 11) {
        world.random().InitState(seed);
        Config::ConfigMan::Instance().SetWinCount(4);
        DB::GameDataMan::Instance().gameWin = 4;
        MatchParams params;
        params.startType = startType;
        const MatchSetup setup = MakeMatchSetup(params, 5);
        auto op = world.LoadSceneAdditive("Map1");
        Run(1.2f);
        ASSERT_TRUE(op->isDone() && !op->failed()) << op->error();
        game = GamePlayComp::Instance();
        ASSERT_NE(game, nullptr);
        game->GameSceneStart("Map1", setup);
        Run(4);
        game->ReadyEnd();
        Run(12, [&] { return game->gameState == STATE::HUNTER; });
        ASSERT_EQ(game->gameState, STATE::HUNTER);
    }

    bool Run(float seconds, const std::function<bool()>& until = {}) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            world.Step(kFrame);
            if (until && until())
                return true;
        }
        return false;
    }

    SurvivorComp* Bot(int i = 1) {
        int n = 0;
        for (SurvivorComp* s : game->survivorComps)
            if (s->isAI && n++ == i - 1)
                return s;
        return nullptr;
    }
    static SurvivorAIComp& AI(SurvivorComp& s) {
        return *s.gameObject().GetComponent<SurvivorAIComp>();
    }
    // Keeps the other bots out of the way so the test watches one.
    void Freeze(SurvivorComp* keep) {
        for (SurvivorComp* s : game->survivorComps)
            if (s != keep && s->isAI)
                s->navMeshAgent->Warp(Vector3(30, 0, 30)), AI(*s).SetEnabled(false);
    }

    Engine::World world;
    GamePlayComp* game = nullptr;
};

TEST_F(BotMatch, SurvivorBotOpensABoxItSees) {
    Start(2);  // the player hunts; every survivor is a bot
    SurvivorComp* bot = Bot();
    ASSERT_NE(bot, nullptr);
    Freeze(bot);
    BoxTriggerComp* box = nullptr;
    for (BoxTriggerComp* b : game->boxTriggerComps)
        if (!b->isOpen)
            box = b;
    ASSERT_NE(box, nullptr);
    bot->navMeshAgent->Warp(box->transform().position() + Vector3(2.5f, 0, 0));
    SurvivorAIComp& ai = AI(*bot);
    ai.ChangeToB1State();
    ai.b2TargetWeightsDic = {0, 0, 100, 0, 0};
    ai.curTargetTimer = 0;
    EXPECT_TRUE(Run(6, [&] { return box->isOpen; }));
    EXPECT_GE(bot->ownKey, 1);
}

TEST_F(BotMatch, SurvivorBotCuresAFallenTeamMate) {
    Start(2);
    SurvivorComp* curer = Bot(1);
    SurvivorComp* fallen = Bot(2);
    ASSERT_TRUE(curer && fallen);
    Freeze(curer);
    fallen->navMeshAgent->Warp(curer->transform().position() + Vector3(0, 0, 2));
    fallen->AttackByHitman(fallen->maxHP + 10);
    ASSERT_TRUE(Run(1, [&] { return fallen->survivorState == SurvivorState::DEAD; }));
    SurvivorAIComp& ai = AI(*curer);
    ai.ChangeToB1State();
    ai.b2TargetWeightsDic = {0, 0, 0, 100, 0};
    ai.targetTimer2 = 60;  // nothing else interrupts the cure
    ai.curTargetTimer = 0;
    ASSERT_TRUE(Run(5, [&] { return fallen->survivorState == SurvivorState::IN_CURE; }));
    EXPECT_EQ(curer->survivorState, SurvivorState::START_CURE);
    EXPECT_TRUE(
        Run(fallen->cureTime + 3, [&] { return fallen->survivorState == SurvivorState::MOVE; }));
    EXPECT_EQ(curer->survivorState, SurvivorState::MOVE);
    EXPECT_EQ(ai.behaviourState, 1);
}

TEST_F(BotMatch, SurvivorBotFleesTheHitmanAndEscapesOnceTheGatesOpen) {
    Start(2);  // the player's hitman stands still
    SurvivorComp* bot = Bot();
    ASSERT_NE(bot, nullptr);
    Freeze(bot);
    const Vector3 hitman = game->hitmanComp->transform().position();
    bot->navMeshAgent->Warp(hitman + Vector3(2, 0, 0));
    SurvivorAIComp& ai = AI(*bot);
    ai.ChangeToB1State();
    ai.curEnemyTimer = 0;
    ai.curTargetTimer = 100;
    // Only flight on offer; HITMAN_RETURN may still be drawn, so allow a few checks.
    bool fled = Run(3, [&] { return ai.curState() == SurvivorAIComp::HITMAN_ESCAPE; });
    EXPECT_TRUE(fled);
    const float start = Engine::Vec3::Distance(bot->transform().position(), hitman);
    Run(2);
    EXPECT_GT(Engine::Vec3::Distance(bot->transform().position(), hitman), start);

    game->BoxOpenAllDoor();
    Run(5, [&] { return game->gameState == STATE::HUNTER; });
    ASSERT_EQ(game->doorOpen, 1);
    // The bot walks to a gate, sees it and leaves through an exit: the player's hitman loses.
    ai.viewRadiusValue = 200;  // every gate in sight
    ai.b2TargetWeightsDic = {0, 100, 0, 0, 0};
    ai.curEnemyTimer = 1000;
    ai.curTargetTimer = 0;
    EXPECT_TRUE(Run(60, [&] { return bot->survivorState == SurvivorState::GAME_END; }));
    EXPECT_EQ(game->gameState, STATE::HITMAN_LOSE);
}

TEST_F(BotMatch, HitmanBotChasesASurvivorInItsConeAndDownsIt) {
    Start(1);  // the player is a survivor and stands still; the hitman is a bot
    ASSERT_NE(game->hitmanComp, nullptr);
    Freeze(nullptr);
    HitmanComp& hitman = *game->hitmanComp;
    SurvivorComp& prey = *game->survivorComps[0];
    const Vector3 p = prey.transform().position();
    hitman.navMeshAgent->Warp(p + Vector3(0, 0, -4));
    hitman.transform().SetForward(Vector3(0, 0, 1));
    auto& ai = *hitman.gameObject().GetComponent<HitmanAIComp>();
    ai.ChangeToB1State();
    ai.b2WeightsDic = {0, 0, 0, 100, 0};
    ai.curEnemyTimer = 0;
    ai.curTargetTimer = 100;
    ASSERT_TRUE(Run(1, [&] { return ai.curState() == HitmanAIComp::SURVIVOR_CHASE; }));
    EXPECT_TRUE(Run(12, [&] { return prey.survivorState == SurvivorState::DEAD; }));
    EXPECT_GE(hitman.killNum, 1);
}

}  // namespace
}  // namespace Tovu
