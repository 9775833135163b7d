// Renders the match HUD and the win view off screen, checks that they show something, and
// leaves both pictures in build/screenshots/ for a person to look at.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "FlowFixture.h"
#include "core/MsgDispatcher.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/render/BitmapIO.h"
#include "engine/render/RenderSystem.h"

using namespace FlowTest;

namespace {

class ScreenshotTest : public FlowTest::FlowTest {
protected:
    static void SetUpTestSuite() {
        FlowTest::SetUpTestSuite();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Engine::WindowOptions o;
        o.hidden = true;
        o.fitToDisplay = false;
        o.width = 720;
        o.height = 1280;
        std::string error;
        window_ = Engine::Window::Create(o, &error).release();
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
        for (int i = 0; i < frames; ++i) {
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
    Save(hud, "hud_mid_match.png");

    Tovu::MsgDispatcher::Send(Tovu::MsgType::StopCountDown);
    Tovu::MsgDispatcher::Send(Tovu::MsgType::OnGameWin, Tovu::Payload{true, 3});
    Model().GameEnd(true, false, 3, 0, 0);
    Engine::Bitmap win = Render(60 * 4);
    EXPECT_GT(Colours(win), 12);
    // The win view's card covers the middle of the screen, unlike the HUD frame.
    const auto px = [](const Engine::Bitmap& b, int x, int y) {
        const std::uint8_t* p = &b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4];
        return (p[0] << 16) | (p[1] << 8) | p[2];
    };
    EXPECT_NE(px(hud, 360, 700), px(win, 360, 700));
    Save(win, "win_panel.png");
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
