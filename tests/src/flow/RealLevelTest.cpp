// The flow over the shipped main scene and level: the HUD's callbacks reach the level's real
// match controller, and the time-up result comes back to the HUD as the lose view.
#include <gtest/gtest.h>

#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiBot.h"
#include "flow/GameComponents.h"
#include "flow/GameMan.h"
#include "match/GamePlayComp.h"
#include "src/db/ProgressTestSupport.h"
#include "ui/framework/UIManager.h"
#include "ui/match/GameUIPanel.h"

namespace {

class RealLevelTest : public DbTest::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        Engine::RegisterEngineComponents();
        Tovu::RegisterGameComponents();
        Engine::Input::Instance().Reset();
        Engine::Screen::SetSize(720, 1280);
        Engine::Screen::SetSafeArea({0, 0, 720, 1280});
        Tovu::UI::UIManager::Instance().Reset();
    }
    void TearDown() override {
        Tovu::UI::UIManager::Instance().Reset();
        for (auto& scene : world_.scenes())
            for (Engine::GameObject* root : scene->roots())
                world_.Destroy(*root);
        world_.Step(1.0f / 60);
        Engine::Input::Instance().Reset();
        ProgressTest::TearDown();
    }
    void Seconds(float s) { Engine::UI::UiBot::Step(world_, static_cast<int>(s * 60 + 0.5f)); }
};

}  // namespace

TEST_F(RealLevelTest, TheHudDrivesTheShippedFirstMatchToItsTimeUpLoss) {
    using STATE = Tovu::GamePlayComp::STATE;
    world_.random().InitState(7);
    auto launch = world_.LoadSceneAdditive("Main");
    Seconds(0.1f);
    ASSERT_FALSE(launch->failed()) << launch->error();
    Seconds(1.2f);
    Tovu::GamePlayComp* game = Tovu::GamePlayComp::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameState, STATE::PREPARE);
    EXPECT_EQ(Tovu::GameMan::Instance()->curLevelName, "Tutorial");

    // The count-in's end is the HUD's ReadyEnd: the first level hunts without a hitman.
    Seconds(4.3f);
    EXPECT_EQ(game->gameState, STATE::HUNTER);
    EXPECT_EQ(game->hitmanComp, nullptr);

    // Standing still until the clock runs out loses the match; the HUD opens the lose view.
    const int lost = Model().survivorLose;
    Seconds(95);
    EXPECT_TRUE(game->isGameEnd);
    EXPECT_EQ(game->gameState, STATE::SURVIVOR_LOSE);
    EXPECT_EQ(Model().survivorLose, lost + 1);
    auto* lose = Engine::GameObject::Find("Canvas/LosePanel");
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(lose->activeSelf());
    Seconds(1.5f);
    ASSERT_TRUE(
        Engine::UI::UiBot::ClickAndStep(world_, "Canvas/LosePanel/PanelRoot/UiRoot/RestartBtn"));
    // The replay unloads the level, shows the matching screen again and reloads.
    EXPECT_TRUE(Tovu::GameMan::Instance()->isLoading());
    Seconds(2.5f);
    EXPECT_FALSE(Tovu::GameMan::Instance()->isLoading());
    game = Tovu::GamePlayComp::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isGameEnd);
    EXPECT_EQ(game->gameState, STATE::PREPARE);
}
