// Renders the match HUD and the win view off screen, checks that they show something in few
// draw calls, and leaves both pictures in build/screenshots/ for a person to look at.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "FlowFixture.h"
#include "core/MsgDispatcher.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/BitmapIO.h"
#include "engine/render/RenderSystem.h"
#include "ui/match/GameUIPanel.h"

using namespace FlowTest;

namespace {

class ScreenshotTest : public FlowTest::FlowTest {
protected:
    static void SetUpTestSuite() {
        FlowTest::SetUpTestSuite();
        std::string error;
        window_ = TestSupport::OffscreenWindow(error).release();
        if (!window_)
            skip_ = new std::string(error);
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
        delete skip_;
        skip_ = nullptr;
        FlowTest::TearDownTestSuite();
    }
    void SetUp() override {
        if (!window_)
            GTEST_SKIP() << "no GL context here: " << *skip_;
        FlowTest::SetUp();
        backend_ = std::make_unique<Engine::WindowedBackend>(
            *window_, Engine::WindowedBackend::Options{.fixedStep = true});
    }
    void TearDown() override {
        if (!window_)
            return;
        FlowTest::TearDown();
        world_.GetSystem<Engine::RenderSystem>().DetachGraphics();
        backend_.reset();
    }
    // Frames through the windowed backend; the last one is captured.
    Engine::Bitmap Render(int frames) {
        Engine::Bitmap shot;
        backend_->CaptureFrame(rendered_ + frames, &shot);
        // Only the last frames are drawn: the match runs the same without pictures.
        auto& render = world_.GetSystem<Engine::RenderSystem>();
        for (int i = 0; i < frames; ++i) {
            render.drawFrames = frames - i <= 2;
            Engine::Input::Instance().BeginFrame();
            backend_->BeginFrame(world_);
            world_.Step(backend_->FrameSeconds(world_));
            backend_->EndFrame(world_);
            ++rendered_;
        }
        EXPECT_TRUE(backend_->captured()) << backend_->graphicsError();
        return shot;
    }
    // Distinct colours in a coarse grid: a blank or single-colour frame has one or two.
    static int Colours(const Engine::Bitmap& b) {
        std::set<std::uint32_t> seen;
        for (int y = 0; y < b.height; y += 8)
            for (int x = 0; x < b.width; x += 8) {
                const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
                seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            }
        return static_cast<int>(seen.size());
    }
    static void Save(const Engine::Bitmap& b, const char* name) {
        const std::filesystem::path dir = TOVU_SCREENSHOT_DIR;
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(Engine::SavePng(b, (dir / name).string(), &error)) << error;
    }

    std::unique_ptr<Engine::WindowedBackend> backend_;
    std::int64_t rendered_ = 0;
    static inline Engine::Window* window_ = nullptr;
    static inline std::string* skip_ = nullptr;
};

}  // namespace

TEST_F(ScreenshotTest, HudMidMatchAndTheWinView) {
    SetWins(3);
    Model().rankId = 6;
    Launch();
    Man().LoadPlayScene(Tovu::MatchParams::FromSelection(0));
    Render(60 * 6);  // loading, the count-in and a few seconds of the clock
    Tovu::MsgDispatcher::Send(Tovu::MsgType::GetKeyComplete);
    Tovu::MsgDispatcher::Send(Tovu::MsgType::GuideStep, Tovu::Payload{4});
    Tovu::MsgDispatcher::Send(Tovu::MsgType::SetPlayerStatus, Tovu::Payload{2, 1});
    Tovu::MsgDispatcher::Send(Tovu::MsgType::SetPlayerStatus, Tovu::Payload{3, 3});
    Engine::Bitmap hud = Render(60);
    ASSERT_EQ(hud.width, 720);
    ASSERT_EQ(hud.height, 1280);
    EXPECT_GT(Colours(hud), 12);
    // Phones want few draw calls: the level, the characters and the HUD go out in batches
    // (a frame like this one is about two dozen; one call per surface would be hundreds).
    auto& render = world_.GetSystem<Engine::RenderSystem>();
    EXPECT_LE(render.lastFrame().drawCalls, 100);
    Save(hud, "hud_mid_match.png");

    Tovu::MsgDispatcher::Send(Tovu::MsgType::StopCountDown);
    Tovu::MsgDispatcher::Send(Tovu::MsgType::OnGameWin, Tovu::Payload{true, 3});
    Model().GameEnd(true, false, 3, 0, 0);
    Engine::Bitmap win = Render(60 * 4);
    EXPECT_GT(Colours(win), 12);
    EXPECT_LE(render.lastFrame().drawCalls, 100);
    // The win view's card covers the middle of the screen, unlike the HUD frame.
    const auto px = [](const Engine::Bitmap& b, int x, int y) {
        const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    EXPECT_NE(px(hud, 360, 700), px(win, 360, 700));
    Save(win, "win_panel.png");
}

// The count-in, the pause overlay and the lose and revive views, each left in build/screenshots.
TEST_F(ScreenshotTest, CountInPauseLoseAndRevive) {
    SetWins(5);
    Launch();
    Man().LoadPlayScene(Tovu::MatchParams::FromSelection(1));
    Render(60);                         // the matching screen, then the level
    Engine::Bitmap count = Render(22);  // "3" at its full size
    EXPECT_GT(Colours(count), 8);
    Save(count, "count_in.png");

    Render(60 * 5);
    Engine::Bitmap playing = Render(1);
    // Render() starts each frame afresh, so the pause is asked for directly.
    auto* hud =
        Engine::GameObject::Find("Canvas/GameUIPanel")->GetComponent<Tovu::UI::GameUIPanel>();
    hud->Pause();
    Engine::Bitmap pause = Render(10);
    const auto px = [](const Engine::Bitmap& b, int x, int y) {
        const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    // The overlay's card sits in the middle of the screen, over the match.
    EXPECT_NE(px(playing, 360, 600), px(pause, 360, 600));
    Save(pause, "pause.png");
    hud->Resume();

    Tovu::MsgDispatcher::Send(Tovu::MsgType::StopCountDown);
    Tovu::MsgDispatcher::Send(Tovu::MsgType::OnGameLose, Tovu::Payload{2, true});
    Model().GameEnd(false, false, 1, 0, 0);
    Engine::Bitmap lose = Render(60 * 2);
    EXPECT_GT(Colours(lose), 12);
    EXPECT_NE(px(playing, 360, 600), px(lose, 360, 600));
    Save(lose, "lose_panel.png");

    Tovu::UI::UIManager::Instance().HideView("LosePanel");
    Tovu::UI::UIManager::Instance().ShowView("RevivePanel");
    Engine::Bitmap revive = Render(60 * 2);
    EXPECT_GT(Colours(revive), 12);
    Save(revive, "revive_panel.png");
}

// The home screen at four wins, then with the settings folded out and the reward flight of a
// won match under way.
TEST_F(ScreenshotTest, TheHomeScreenItsSettingsAndTheRewardFlight) {
    SetWins(4);
    Model().gameCount = 4;
    Launch();
    Engine::Bitmap home = Render(60);
    EXPECT_GT(Colours(home), 12);
    Save(home, "home.png");

    ASSERT_TRUE(Click("Canvas/MainPanel/TopBar/Setting/Gear"));
    Engine::Bitmap settings = Render(45);
    Save(settings, "home_settings.png");
    // The fold-out list lies under the gear, over what was the home page.
    const auto px = [](const Engine::Bitmap& b, int x, int y) {
        const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    EXPECT_NE(px(home, 660, 200), px(settings, 660, 200));

    Tovu::UI::UIManager::Instance().PopView();
    Tovu::UI::UIManager::Instance().PushMainPanel(Tovu::Payload{180, 30});
    Engine::Bitmap flight = Render(90);
    EXPECT_GT(Colours(flight), 12);
    Save(flight, "home_reward_flight.png");
}

// The shop page of each side and its pop-ups, left in build/screenshots/ to look at.
TEST_F(ScreenshotTest, ShopPageAndItsPopups) {
    SetWins(5);
    Model().coin = 1000;
    Model().diamond = 120;
    Model().survivorDic[1] = Tovu::DB::HeroLevelInfo(4, 2);
    Model().SaveAll();
    Launch();
    Render(30);
    ASSERT_TRUE(Click("Canvas/MainPanel/Bottom/ShopTab"));
    Engine::Bitmap survivors = Render(60);
    EXPECT_GT(Colours(survivors), 12);
    Save(survivors, "shop_survivors.png");

    ASSERT_TRUE(Click("Canvas/MainPanel/Pages/Content/ShopPage/TopToggle/SupervisorBtn"));
    Engine::Bitmap hitmen = Render(40);
    EXPECT_NE(Colours(hitmen), 0);
    Save(hitmen, "shop_hitmen.png");

    // A locked card: survivor 3 is sold for diamonds.
    Tovu::MsgDispatcher::Send(Tovu::MsgType::OpenShopPanel);
    Render(20);
    Tovu::MsgDispatcher::Send(Tovu::MsgType::OnSelectCharacter, Tovu::Payload{3});
    Save(Render(30), "shop_diamond_buy.png");

    auto& ui = Tovu::UI::UIManager::Instance();
    const struct {
        const char* view;
        Tovu::Payload param;
        const char* file;
    } popups[] = {{"FreeCoinPanel", {true}, "popup_free_coin.png"},
                  {"NotEnoughMoneyPanel", {false}, "popup_not_enough.png"},
                  {"RewardGetPanel", {1, 200, 2, 20}, "popup_reward.png"},
                  {"CharacterTryPanel", {}, "popup_trial.png"},
                  {"CharacterGetPanel", {3, true}, "popup_new_character.png"}};
    for (const auto& p : popups) {
        SCOPED_TRACE(p.view);
        ui.ShowView(p.view, p.param);
        Engine::Bitmap shot = Render(120);
        EXPECT_GT(Colours(shot), 12);
        Save(shot, p.file);
        ui.HideView(p.view);
        Render(30);
    }
}
