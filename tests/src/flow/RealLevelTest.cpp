// The flow over the shipped main scene and level: the HUD's callbacks reach the level's real
// match controller, and the time-up result comes back to the HUD as the lose view; the match
// camera frames the player clear of the HUD, and the tutorial's picture keeps its colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TestSupport.h"
#include "config/ConfigMan.h"
#include "engine/anim/Animator.h"
#include "engine/core/EngineComponents.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBot.h"
#include "flow/GameComponents.h"
#include "flow/GameMan.h"
#include "match/CameraTopDown.h"
#include "match/GamePlayComp.h"
#include "match/HitmanComp.h"
#include "match/MoveComp.h"
#include "match/SurvivorComp.h"
#include "src/db/ProgressTestSupport.h"
#include "ui/framework/UIManager.h"
#include "ui/match/GameUIPanel.h"
#include "ui/match/LosePanel.h"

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

    // The count-in stands clear of the player on screen: wholly above his head or below his
    // feet, never across him.
    Seconds(0.5f);
    auto* hud =
        Engine::GameObject::Find("Canvas/GameUIPanel")->GetComponent<Tovu::UI::GameUIPanel>();
    ASSERT_TRUE(hud->readyCountDown->running());
    const Engine::Camera* cam = game->cameraTopDown->gameObject().GetComponent<Engine::Camera>();
    const Engine::Vector3 feet = game->cameraTopDown->player->transform().position();
    const float headY = cam->WorldToScreenPoint(feet + Engine::Vector3{0, 1.8f, 0}).y;
    const float feetY = cam->WorldToScreenPoint(feet).y;
    Engine::Vector3 corners[4];
    hud->readyCountDown->elements[0]->GetComponent<Engine::UI::RectTransform>()->GetWorldCorners(
        corners);
    const float digitsBottom = corners[0].y, digitsTop = corners[1].y;
    EXPECT_TRUE(digitsBottom > headY || digitsTop < feetY)
        << "digits " << digitsBottom << ".." << digitsTop << ", player " << feetY << ".." << headY;
    EXPECT_LT(digitsTop, Engine::Screen::height() - 150);  // under the HUD's top bar

    // The count-in's end is the HUD's ReadyEnd: the first level hunts without a hitman.
    Seconds(3.8f);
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
    // The player's own survivor in its fail pose, and what he did.
    auto* view = Engine::GameObject::Find("Canvas/LosePanel/PanelRoot/AnimRoot/ModPos")
                     ->GetComponent<Engine::UI::ModelView>();
    ASSERT_NE(view->model(), nullptr);
    EXPECT_EQ(view->model()->GetComponentInChildren<Engine::Animator>()->currentStateName(),
              "fail");
    EXPECT_EQ(lose->GetComponent<Tovu::UI::LosePanel>()->figureText->text(), "获得钥匙数:0");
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

namespace {

// Where a world point shows on the 720 x 1280 screen, y from the top.
Engine::Vector2 OnScreen(const Engine::Camera& cam, const Engine::Vector3& world) {
    const Engine::Vector3 s = cam.WorldToScreenPoint(world);
    return {s.x, static_cast<float>(Engine::Screen::height()) - s.y};
}

}  // namespace

// The match camera is the scene's live main camera (world-space UI and shadows use it), and the
// player running any way stays whole on screen, below the HUD's top bar and the guide message
// under it and above the joystick's hint; a survivor sees the hitman at the start of the hunt.
TEST_F(RealLevelTest, TheMatchCameraKeepsThePlayerInViewClearOfTheHud) {
    using STATE = Tovu::GamePlayComp::STATE;
    world_.random().InitState(3);
    // Level 10 (Map1, four bots); the match reads the level from the shared tables, which this
    // fixture's model does not drive.
    Model().gameWin = 9;
    Model().SaveAll();
    Tovu::Config::ConfigMan::Instance().SetWinCount(9);
    auto launch = world_.LoadSceneAdditive("Main");
    Seconds(0.1f);
    ASSERT_FALSE(launch->failed()) << launch->error();
    Tovu::GameMan::Instance()->LoadPlayScene(Tovu::MatchParams::FromSelection(1));
    bool sawHitman = false;
    Tovu::GamePlayComp* game = nullptr;
    for (int i = 0; i < 60 * 20; ++i) {
        Seconds(1.0f / 60);
        game = Tovu::GamePlayComp::Instance();
        if (!game || !game->hitmanComp)
            continue;
        Engine::Camera* cam = Engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        const Engine::Vector2 h =
            OnScreen(*cam, game->hitmanComp->transform().position() + Engine::Vector3(0, 1, 0));
        sawHitman = sawHitman || (h.x > 0 && h.x < 720 && h.y > 200 && h.y < 1280);
        if (game->gameState == STATE::HUNTER)
            break;
    }
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->gameState, STATE::HUNTER);
    EXPECT_TRUE(sawHitman);
    ASSERT_NE(game->cameraTopDown, nullptr);
    EXPECT_EQ(Engine::Camera::main(), game->cameraTopDown->GetComponent<Engine::Camera>());

    Tovu::SurvivorComp& self = *game->survivorComps[0];
    ASSERT_NE(self.moveComp, nullptr);
    self.moveComp->OnTouchDown();
    float lowestHead = 1e9f, highestFeet = -1e9f, lowestFeet = 1e9f;
    for (const Engine::Vector4 pull :
         {Engine::Vector4(0, 0, 0, 1), Engine::Vector4(0, 0, 1, 0), Engine::Vector4(0, 0, 0, -1),
          Engine::Vector4(0, 0, -1, 0)}) {
        self.moveComp->OnTouchMove(pull);
        for (int i = 0; i < 90 && !game->isGameEnd; ++i) {
            Seconds(1.0f / 60);
            const Engine::Camera& cam = *Engine::Camera::main();
            const Engine::Vector3 at = self.transform().position();
            const Engine::Vector2 feet = OnScreen(cam, at);
            const Engine::Vector2 head = OnScreen(cam, at + Engine::Vector3(0, 1.7f, 0));
            lowestHead = std::min(lowestHead, head.y);
            highestFeet = std::max(highestFeet, feet.y);
            lowestFeet = std::min(lowestFeet, feet.y);
            EXPECT_GT(feet.x, 60);
            EXPECT_LT(feet.x, 660);
        }
    }
    self.moveComp->OnTouchUp();
    Tovu::Config::ConfigMan::Instance().SetWinCount(0);
    EXPECT_GT(lowestHead, 320);   // the top bar ends at 192, the guide message at 308
    EXPECT_LT(highestFeet, 800);  // the joystick's hint starts at 805
    EXPECT_GT(lowestFeet, 640);   // below the middle: the way ahead shows
}

// Lit surfaces never burn to white: the tutorial as a new player sees it off screen.
TEST_F(RealLevelTest, TheTutorialShowsNoBurntWhiteOffScreen) {
    std::string error;
    auto window = TestSupport::OffscreenWindow(error);
    if (!window)
        GTEST_SKIP() << "no GL context here: " << error;
    {
        Engine::WindowedBackend backend(*window, {.fixedStep = true});
        world_.random().InitState(7);
        auto& render = world_.GetSystem<Engine::RenderSystem>();
        auto launch = world_.LoadSceneAdditive("Main");
        std::int64_t frame = 0;
        for (const std::int64_t shotAt : {150, 300, 450}) {
            Engine::Bitmap shot;
            backend.CaptureFrame(shotAt, &shot);
            for (; frame < shotAt; ++frame) {
                render.drawFrames = shotAt - frame <= 2;
                Engine::Input::Instance().BeginFrame();
                backend.BeginFrame(world_);
                world_.Step(backend.FrameSeconds(world_));
                backend.EndFrame(world_);
            }
            ASSERT_FALSE(launch->failed()) << launch->error();
            ASSERT_TRUE(backend.captured()) << backend.graphicsError();
            std::size_t burnt = 0;
            for (std::size_t i = 0; i + 3 < shot.rgba.size(); i += 4)
                burnt += shot.rgba[i] >= 250 && shot.rgba[i + 1] >= 250 && shot.rgba[i + 2] >= 250;
            const double share = static_cast<double>(burnt) / (shot.width * shot.height);
            EXPECT_LT(share, 0.04) << "frame " << shotAt;
            EXPECT_GT(share, 0.0) << "frame " << shotAt << " is blank";
        }
        render.DetachGraphics();
    }
}

// A full match on a shipped map: the status row matches the survivors the hunt really has, and
// a pause (by key, by the HUD button, by a lost focus) freezes the clock and every character
// until it is resumed.
TEST_F(RealLevelTest, PauseFreezesTheClockAndTheBotsAndResumeGoesOn) {
    using STATE = Tovu::GamePlayComp::STATE;
    Model().gameWin = 3;
    Model().SaveAll();
    Tovu::Config::ConfigMan::Instance().SetWinCount(3);
    world_.random().InitState(11);
    auto launch = world_.LoadSceneAdditive("Main");
    Seconds(0.1f);
    ASSERT_FALSE(launch->failed()) << launch->error();
    Tovu::GameMan::Instance()->LoadPlayScene(Tovu::MatchParams::FromSelection(1));
    Seconds(1.2f + 4.3f);
    Tovu::GamePlayComp* game = Tovu::GamePlayComp::Instance();
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 10 && game->gameState != STATE::HUNTER; ++i)
        Seconds(1);
    ASSERT_EQ(game->gameState, STATE::HUNTER);
    Seconds(1);
    auto* hud =
        Engine::GameObject::Find("Canvas/GameUIPanel")->GetComponent<Tovu::UI::GameUIPanel>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->characterStatus->shownIcons(), static_cast<int>(game->survivorComps.size()))
        << game->setup.botSurvivors.size() << " bots, count "
        << hud->characterStatus->survivorCount;
    ASSERT_GT(game->survivorComps.size(), 1u);
    ASSERT_NE(game->hitmanComp, nullptr);

    const auto where = [&] {
        std::vector<Engine::Vector3> at;
        for (auto* s : game->survivorComps)
            at.push_back(s->transform().position());
        at.push_back(game->hitmanComp->transform().position());
        return at;
    };
    const auto frozen = [&](const char* how) {
        ASSERT_TRUE(hud->paused()) << how;
        EXPECT_TRUE(hud->pauseMenu->isOpen()) << how;
        const float clock = hud->countDown->gameTime;
        const auto before = where();
        Seconds(2);
        EXPECT_EQ(hud->countDown->gameTime, clock) << how;
        const auto after = where();
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(Engine::Vec3::Distance(before[i], after[i]), 0) << how << " " << i;
    };
    const auto runs = [&](const char* how) {
        ASSERT_FALSE(hud->paused()) << how;
        EXPECT_FALSE(hud->pauseMenu->isOpen()) << how;
        const float clock = hud->countDown->gameTime;
        const auto before = where();
        Seconds(2);
        EXPECT_LT(hud->countDown->gameTime, clock - 1) << how;
        const auto after = where();
        float moved = 0;
        for (std::size_t i = 1; i < before.size(); ++i)
            moved = std::max(moved, Engine::Vec3::Distance(before[i], after[i]));
        EXPECT_GT(moved, 0.5f) << how;
    };
    auto& input = Engine::Input::Instance();
    const auto press = [&](Engine::Key k) {
        input.SetKey(k, true);
        Seconds(1.0f / 60);
        input.SetKey(k, false);
    };

    press(Engine::Key::Escape);
    frozen("Esc");
    ASSERT_TRUE(Engine::UI::UiBot::ClickAndStep(world_, "Canvas/GameUIPanel/Pause/Card/ResumeBtn"));
    runs("the resume button");
    press(Engine::Key::Back);
    frozen("Back");
    press(Engine::Key::Escape);
    runs("Esc again");
    input.SetFocused(false);
    Seconds(1.0f / 60);
    input.SetFocused(true);
    frozen("the lost focus");
    press(Engine::Key::Back);
    runs("Back again");
    ASSERT_TRUE(Engine::UI::UiBot::ClickAndStep(world_, "Canvas/GameUIPanel/TopBar/PauseBtn"));
    frozen("the HUD button");
    Tovu::Config::ConfigMan::Instance().SetWinCount(0);
}
