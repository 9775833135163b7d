#include "FlowFixture.h"
#include "core/MsgDispatcher.h"
#include "engine/core/Time.h"
#include "services/ADManager.h"
#include "services/OfflineAdService.h"
#include "ui/match/GameUIPanel.h"
#include "ui/match/LosePanel.h"
#include "ui/match/WinPanel.h"

using namespace FlowTest;
using Tovu::MsgDispatcher;
using Tovu::MsgType;
using Tovu::Payload;

namespace {

Tovu::UI::WinPanel* Win() {
    auto* go = Engine::GameObject::Find("Canvas/WinPanel");
    return go ? go->GetComponent<Tovu::UI::WinPanel>() : nullptr;
}

// Counts one message type while it lives.
struct MsgCounter {
    explicit MsgCounter(MsgType t) : type(t) {
        handler = Tovu::MsgHandler::Closure([this](const Payload&) { ++count; });
        MsgDispatcher::Register(type, handler);
    }
    ~MsgCounter() { MsgDispatcher::UnRegister(type, handler); }
    MsgType type;
    Tovu::MsgHandler handler;
    int count = 0;
};

class ResultTest : public FlowTest::FlowTest {
protected:
    // A match from the home screen's side (the flow at 3 or more wins), up to its HUD.
    void StartMatch(int wins, int rankId) {
        SetWins(wins);
        Model().rankId = rankId;
        Launch();
        if (wins > 2)
            Man().LoadPlayScene(Tovu::MatchParams::FromSelection(0));
        Seconds(1.2f);
        ASSERT_EQ(Stack().back(), "GameUIPanel");
    }
    // What the match controller does at a survivor win: the result, then the books.
    void SurvivorWins(int keys) {
        MsgDispatcher::Send(MsgType::StopCountDown);
        MsgDispatcher::Send(MsgType::OnGameWin, Payload{true, keys});
        Model().GameEnd(true, false, keys, 0, 0);
    }
};

}  // namespace

TEST_F(ResultTest, WinPaysTheRankBonusAndTheSingleClaimAddsIt) {
    struct Case {
        float bonus;
        int count, coins, diamonds;
    };
    for (Case c : {Case{0.2f, 3, 180, 30}, Case{0.0f, 0, 0, 0}, Case{0.5f, 4, 300, 40},
                   Case{0.6f, 4, 320, 40}}) {
        EXPECT_EQ(Tovu::UI::WinPanel::Coins(c.bonus, c.count), c.coins) << c.bonus;
        EXPECT_EQ(Tovu::UI::WinPanel::Diamonds(c.count), c.diamonds);
    }
    StartMatch(5, 6);
    const int coin = Model().coin, diamond = Model().diamond;
    SurvivorWins(3);
    auto* win = Win();
    ASSERT_NE(win, nullptr);
    Seconds(3.2f);  // the whole show animation
    EXPECT_EQ(win->rankBonus->text(), "段位加成:20%");
    EXPECT_EQ(win->survivorGetKeyText->text(), "获得钥匙数:3");
    EXPECT_EQ(win->textCoinCount->text(), "180");
    EXPECT_EQ(win->textSurvivorDiamond->text(), "30");
    EXPECT_FALSE(win->supervisorRoot->activeSelf());
    EXPECT_FALSE(win->sonGuideButton->gameObject().activeSelf());

    MsgCounter over(MsgType::OnGameOver);
    Engine::LogCapture log;
    ASSERT_TRUE(Click("Canvas/WinPanel/PanelRoot/SingleBtn"));
    EXPECT_EQ(Model().coin, coin + 180);
    EXPECT_EQ(Model().diamond, diamond + 30);
    EXPECT_EQ(over.count, 1);
    Step(3);
    EXPECT_FALSE(LevelLoaded());
    EXPECT_EQ(Stack(), std::vector<std::string>{"MainPanel"});
    // Stored at once.
    Restart();
    Tovu::DB::GameDataMan::Forget();
    EXPECT_EQ(Model().coin, coin + 180);
}

TEST_F(ResultTest, AWatchedVideoDoublesTheRewardAndAClosedOneDoesNot) {
    StartMatch(4, 6);
    const int coin = Model().coin, diamond = Model().diamond;
    ASSERT_EQ(Tovu::AD::ADManager::Instance()->GetADStatus(Tovu::AD::ADManager::KEY2()),
              Tovu::AD::ADSTATUS::available);
    SurvivorWins(3);
    Seconds(2.5f);
    auto* win = Win();
    ASSERT_TRUE(win->doubleRewardBtn->interactable);

    // Closed early: still the offer, and the placement reloads only when asked.
    ASSERT_TRUE(Click("Canvas/WinPanel/PanelRoot/RewardBtn/DoubleBtn"));
    ASSERT_NE(Engine::GameObject::Find("AdvertView"), nullptr);
    Seconds(1);
    ASSERT_TRUE(Click("AdvertView/CloseBtn"));
    Step();
    EXPECT_EQ(Engine::GameObject::Find("AdvertView"), nullptr);
    EXPECT_FALSE(win->doubleGetBtn->gameObject().activeSelf());
    EXPECT_TRUE(win->singleRewardBtn->gameObject().activeSelf());

    // Shown again after a reload and watched to the end: only the double claim is left.
    Tovu::AD::ADManager::Instance()->LoadRewardVideo(Tovu::AD::ADManager::KEY2(), nullptr);
    Seconds(1.2f);
    ASSERT_TRUE(Click("Canvas/WinPanel/PanelRoot/RewardBtn/DoubleBtn"));
    Seconds(5.2f);
    EXPECT_TRUE(win->doubleGetBtn->gameObject().activeSelf());
    EXPECT_FALSE(win->singleRewardBtn->gameObject().activeSelf());
    EXPECT_FALSE(win->doubleRewardBtn->gameObject().activeSelf());
    Seconds(2.2f);
    EXPECT_EQ(win->textCoinCount->text(), "360");
    EXPECT_EQ(win->textSurvivorDiamond->text(), "60");
    ASSERT_TRUE(Click("Canvas/WinPanel/PanelRoot/DoubleGetBtn"));
    EXPECT_EQ(Model().coin, coin + 360);
    EXPECT_EQ(Model().diamond, diamond + 60);
    // The home counters count up from before the match by what was paid, the doubled reward.
    Step(2);
    auto* coins = Engine::GameObject::Find("Canvas/MainPanel/TopBar/Coin/Count");
    auto* diamonds = Engine::GameObject::Find("Canvas/MainPanel/TopBar/Diamond/Count");
    ASSERT_TRUE(coins && diamonds);
    EXPECT_EQ(coins->GetComponent<Engine::UI::Text>()->text(), std::to_string(coin));
    EXPECT_EQ(diamonds->GetComponent<Engine::UI::Text>()->text(), std::to_string(diamond));
    Seconds(6.5f);
    EXPECT_EQ(coins->GetComponent<Engine::UI::Text>()->text(), std::to_string(coin + 360));
    EXPECT_EQ(diamonds->GetComponent<Engine::UI::Text>()->text(), std::to_string(diamond + 60));
}

TEST_F(ResultTest, TheFirstWinGoesStraightOnToTheSecondTutorialMatch) {
    StartMatch(0, 1);
    const int coin = Model().coin;
    SurvivorWins(2);
    Seconds(2.5f);
    auto* win = Win();
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->sonGuideButton->gameObject().activeSelf());
    EXPECT_FALSE(win->singleRewardBtn->gameObject().activeSelf());
    MsgCounter over(MsgType::OnGameOver);
    Engine::LogCapture log;
    RecordingMatch::calls.clear();
    ASSERT_TRUE(Click("Canvas/WinPanel/PanelRoot/SonGuideBtn"));
    EXPECT_EQ(Model().coin, coin + 100);
    Seconds(2.5f);
    EXPECT_EQ(over.count, 0);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Debug, "the home screen is not there yet"));
    EXPECT_EQ(Man().startType, 1);
    EXPECT_EQ(RecordingMatch::calls, std::vector<std::string>{"GameSceneStart " + CurrentMap()});
    EXPECT_EQ(Stack(), std::vector<std::string>{"GameUIPanel"});
    EXPECT_FALSE(win->gameObject().activeSelf());
}

TEST_F(ResultTest, LosingOffersARestartAndNoWayHomeDuringTheTutorial) {
    StartMatch(2, 1);
    MsgDispatcher::Send(MsgType::OnGameLose, Payload{1, true});
    Model().GameEnd(false, false, 0, 0, 0);
    auto* go = Engine::GameObject::Find("Canvas/LosePanel");
    ASSERT_NE(go, nullptr);
    auto* lose = go->GetComponent<Tovu::UI::LosePanel>();
    EXPECT_FALSE(lose->endButton->gameObject().activeSelf());
    Seconds(1.5f);
    RecordingMatch::calls.clear();
    ASSERT_TRUE(Click("Canvas/LosePanel/PanelRoot/UiRoot/RestartBtn"));
    EXPECT_FALSE(go->activeSelf());
    Seconds(2.5f);
    EXPECT_EQ(RecordingMatch::calls, std::vector<std::string>{"GameSceneStart " + CurrentMap()});
    EXPECT_EQ(Man().startType, 0);
    EXPECT_EQ(Stack().back(), "GameUIPanel");
}

// A new player's first two matches, clicked through by widget names as a player would; the
// recording controller stands in for the match and reports what the match would.
TEST_F(ResultTest, AHeadlessPlayerClicksThroughTheFirstMatch) {
    SetWins(0);
    Launch();
    EXPECT_EQ(Stack(), std::vector<std::string>{"MatchingPanel"});
    Seconds(1.2f);
    ASSERT_EQ(Stack(), std::vector<std::string>{"GameUIPanel"});
    auto* hud =
        Engine::GameObject::Find("Canvas/GameUIPanel")->GetComponent<Tovu::UI::GameUIPanel>();
    Seconds(4.2f);
    ASSERT_EQ(RecordingMatch::calls.back(), "ReadyEnd");
    // The hunt: the gesture hint, the guide steps, four keys flying to the bar.
    MsgDispatcher::Send(MsgType::ShowGuideGesture);
    EXPECT_TRUE(hud->gudieGesture->activeSelf());
    MsgDispatcher::Send(MsgType::HideGuideGesture);
    MsgDispatcher::Send(MsgType::GuideStep, Payload{1});
    Seconds(1);
    EXPECT_EQ(hud->guideMesage->message->text(), "寻找宝箱，收集钥匙");
    for (int i = 0; i < 4; ++i) {
        MsgDispatcher::Send(MsgType::GetKey, Payload{Engine::Vector3{2, 0, 3}, true});
        Seconds(0.5f);
        EXPECT_EQ(hud->keyStatus->curKeys, i);  // still flying
        Seconds(1.0f);
        EXPECT_EQ(hud->keyStatus->curKeys, i + 1);
    }
    EXPECT_EQ(RecordingMatch::calls.back(), "BoxOpenAllDoor");
    SurvivorWins(4);
    Seconds(2.5f);
    ASSERT_TRUE(Click("Canvas/WinPanel/PanelRoot/SonGuideBtn"));
    Seconds(2.5f);
    // The second tutorial match: its picture guide stands until the player dismisses it.
    ASSERT_EQ(Stack(), std::vector<std::string>{"GameUIPanel"});
    RecordingMatch::calls.clear();
    Seconds(4.5f);
    EXPECT_TRUE(RecordingMatch::calls.empty());
    EXPECT_FALSE(hud->countDown->gameStart);
    ASSERT_TRUE(Click("Canvas/GameUIPanel/SurvivorGuide/UIRoot/Button"));
    Seconds(0.5f);
    EXPECT_EQ(RecordingMatch::calls, std::vector<std::string>{"ReadyEnd"});
    EXPECT_TRUE(hud->countDown->gameStart);
}

// The win view pays what it shows, once: a second tap while it shrinks away pays nothing more.
// It stands the player's character on its side's platform beside the figures.
TEST_F(ResultTest, TheWinViewPaysWhatItShowsOnceAndShowsWhoWon) {
    StartMatch(5, 6);
    const int coin = Model().coin, diamond = Model().diamond;
    MsgDispatcher::Send(MsgType::StopCountDown);
    MsgDispatcher::Send(MsgType::OnGameWin, Payload{false, 2});
    Model().GameEnd(true, true, 0, 2, 0);
    auto* win = Win();
    ASSERT_NE(win, nullptr);
    Seconds(3.2f);
    EXPECT_EQ(win->supervisorKillText->text(), "击杀人数:2");
    EXPECT_FALSE(win->survivorRoot->activeSelf());
    ASSERT_NE(win->heroView->model(), nullptr);
    EXPECT_EQ(win->heroPlatform->sprite, win->hitmanPlatform);
    const int shownCoins = std::stoi(win->textCoinCount->text());
    const int shownDiamonds = std::stoi(win->textSupervisorDiamond->text());
    EXPECT_EQ(shownCoins, Tovu::UI::WinPanel::Coins(0.2f, 2));
    EXPECT_EQ(shownDiamonds, 20);

    ASSERT_TRUE(Click("Canvas/WinPanel/PanelRoot/SingleBtn"));
    ASSERT_TRUE(Click("Canvas/WinPanel/PanelRoot/SingleBtn"));
    EXPECT_EQ(Model().coin, coin + shownCoins);
    EXPECT_EQ(Model().diamond, diamond + shownDiamonds);
}

// Without a touch screen: Enter or the gamepad take a result view's main button, but not in
// the first moments, when a key pressed for the match could claim by accident.
TEST_F(ResultTest, EnterOrTheGamepadTakeTheResultViewsMainButtons) {
    StartMatch(5, 6);
    const int coin = Model().coin;
    auto& input = Engine::Input::Instance();
    const auto enter = [&] {
        input.SetKey(Engine::Key::Enter, true);
        Step();
        input.SetKey(Engine::Key::Enter, false);
    };
    SurvivorWins(3);
    Step();
    enter();
    EXPECT_EQ(Model().coin, coin);
    Seconds(1);
    enter();
    EXPECT_EQ(Model().coin, coin + 180);
    Step(3);

    Man().LoadPlayScene(Tovu::MatchParams::FromSelection(1));
    Seconds(1.2f);
    ASSERT_EQ(Stack().back(), "GameUIPanel");
    MsgDispatcher::Send(MsgType::OnGameLose, Payload{1, true});
    Model().GameEnd(false, false, 0, 0, 0);
    Seconds(1);
    RecordingMatch::calls.clear();
    input.SetGamepadButton(Engine::GamepadButton::South, true);
    Step();
    input.SetGamepadButton(Engine::GamepadButton::South, false);
    Seconds(2.5f);
    EXPECT_EQ(RecordingMatch::calls, std::vector<std::string>{"GameSceneStart " + CurrentMap()});
    EXPECT_EQ(Stack().back(), "GameUIPanel");
}
