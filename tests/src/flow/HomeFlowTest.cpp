/*
 * Drives the home screen of a launched game with simulated taps and drags, and checks what
 * follows: matches started, sides pinned, rank boxes opened, settings kept, pages turned and
 * tutorial steps shown. HomeTest finds widgets through the live panels, turns them into hierarchy
 * paths and taps those, so masks and disabled buttons count as they do for a player. Results are
 * read from Model(), the panels, RecordingMatch and the analytics file. Progress has to be set
 * before the launch, and animations need their time stepped before the next tap.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "FlowFixture.h"
#include "db/RankRewards.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Text.h"
#include "services/ADManager.h"
#include "services/AnayticsManager.h"
#include "services/SoundManager.h"
#include "ui/framework/UiTree.h"
#include "ui/home/HomePage.h"
#include "ui/home/HomeWidgets.h"
#include "ui/home/MainPanel.h"
#include "ui/home/PageParts.h"
#include "ui/home/RankPanel.h"
#include "ui/home/RankRewardPanel.h"

using namespace FlowTest;
using Names = std::vector<std::string>;
using Tovu::UI::HomePage;
using Tovu::UI::MainPanel;

namespace {

constexpr const char* kHome = "Canvas/MainPanel/Pages/Content/HomePage/";

class HomeTest : public FlowTest::FlowTest {
protected:
    void SetUp() override {
        FlowTest::FlowTest::SetUp();
        Engine::Prefs::Reopen();
    }
    void TearDown() override {
        // The sound switches are kept in Prefs, so one test's muted music would otherwise carry
        // over into the next.
        Engine::Prefs::Instance().DeleteAll();
        FlowTest::FlowTest::TearDown();
    }
    // A save that has played `wins` matches and won them all, launched onto the home screen.
    void LaunchHome(int wins) {
        Model().gameCount = wins;
        SetWins(wins);
        Launch();
        ASSERT_EQ(Stack(), Names{"MainPanel"});
    }
    MainPanel& Main() {
        // The result is dereferenced unchecked, so the main panel must already have been pushed.
        // Looking it up on each call avoids holding on to a panel across pushes and pops.
        return *dynamic_cast<MainPanel*>(Tovu::UI::UIManager::Instance().GetMyView("MainPanel"));
    }
    HomePage& Home() { return *Main().homePage; }
    std::string Path(const Engine::GameObject& go) { return Tovu::UI::PathOf(go); }
    // A null button gives false, so ASSERT_TRUE reports it instead of crashing.
    bool Press(const Engine::Ref<Engine::UI::Button>& b) {
        return b && Click(Path(b->gameObject()));
    }
    std::string TextAt(const std::string& path) {
        auto* go = Engine::GameObject::Find(path);
        auto* text = go ? go->GetComponent<Engine::UI::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }
    // Back on the home screen after the match that was started, as the lose view's way home.
    void BackHome() {
        // Time for MatchingPanel to give way to the match HUD. Tapping start does not reach
        // GameSceneStart at once, so lastParams is worth reading only after this wait.
        Seconds(1.2f);
        ASSERT_EQ(Stack().back(), "GameUIPanel");
        Man().GameEndClear();
        Tovu::UI::UIManager::Instance().PopView();
        Tovu::UI::UIManager::Instance().PushMainPanel();
        Step(2);
    }
    // The events of the run so far, in order.
    Names Events() const {
        Names out;
        std::ifstream in(DataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line).value("event", ""));
        return out;
    }
    bool Sent(std::string_view event) const {
        Names e = Events();
        return std::find(e.begin(), e.end(), event) != e.end();
    }
};

}  // namespace

TEST_F(HomeTest, TheStartButtonStartsTheLevelAfterTheWins) {
    LaunchHome(4);
    EXPECT_TRUE(Main().gameObject().activeSelf());
    EXPECT_EQ(TextAt("Canvas/MainPanel/TopBar/Coin/Count"), std::to_string(Model().coin));
    ASSERT_TRUE(Press(Home().startButton));
    EXPECT_EQ(Stack(), Names{"MatchingPanel"});
    Seconds(1.2f);
    // Four wins lead to level 5. The startType of 0 below is what a start with neither side pinned
    // sends; 1 and 2 stand for the survivor and hitman sides.
    EXPECT_EQ(Man().matchSetup().level, 5);
    EXPECT_EQ(RecordingMatch::calls, Names{"GameSceneStart " + CurrentMap()});
    EXPECT_EQ(RecordingMatch::lastParams.startType, 0);
    EXPECT_EQ(RecordingMatch::lastParams.survivorId, Model().curSurvivorId);
    EXPECT_EQ(Stack(), Names{"GameUIPanel"});
}

TEST_F(HomeTest, PinningASideSpendsTheFreeChoicesThenAsksForAVideo) {
    LaunchHome(4);
    auto* survivorButton = Home().survivorShowRoot->button();
    // Pinned twice is unpinned.
    ASSERT_TRUE(Click(Path(survivorButton->gameObject())));
    EXPECT_EQ(Home().curSelectCharacter, 1);
    EXPECT_TRUE(Home().survivorShowRoot->shown());
    ASSERT_TRUE(Click(Path(survivorButton->gameObject())));
    EXPECT_EQ(Home().curSelectCharacter, 0);
    // The first pass still finds all 6 choices, although a side was pinned and unpinned above:
    // pinning costs nothing, starting the match does. Each start also clears the pin, so every
    // round has to pin again.
    for (int left = 6; left > 0; --left) {
        ASSERT_EQ(Model().freeCharacterSelectCount, left);
        ASSERT_TRUE(Click(Path(Home().hitManShowRoot->button()->gameObject())));
        ASSERT_EQ(Home().curSelectCharacter, 2);
        ASSERT_TRUE(Press(Home().startButton));
        EXPECT_EQ(Home().curSelectCharacter, 0);
        BackHome();
        EXPECT_EQ(RecordingMatch::lastParams.startType, 2);
    }
    EXPECT_EQ(Model().freeCharacterSelectCount, 0);
    // No free choice left: the side button offers a video and pins the side once it is watched.
    auto* adTitle = Home().survivorShowRoot->AdCharacterTitle.get();
    EXPECT_TRUE(adTitle->activeSelf());
    Seconds(1.2f);  // the advert loads
    ASSERT_TRUE(survivorButton->IsInteractable());
    ASSERT_TRUE(Click(Path(survivorButton->gameObject())));
    // The tap only opens the advert. The side is pinned after it has run its course, not when it
    // is asked for.
    EXPECT_EQ(Home().curSelectCharacter, 0);
    ASSERT_NE(Engine::GameObject::Find("AdvertView"), nullptr);
    Seconds(5.2f);
    EXPECT_EQ(Home().curSelectCharacter, 1);
    // Watching grants one choice, taking the count from 0 to 1, and the start below spends it like
    // any other.
    EXPECT_EQ(Model().freeCharacterSelectCount, 1);
    ASSERT_TRUE(Press(Home().startButton));
    EXPECT_EQ(Model().freeCharacterSelectCount, 0);
    Seconds(1.2f);
    EXPECT_EQ(RecordingMatch::lastParams.startType, 1);
}

TEST_F(HomeTest, ARankBoxIsOpenedOnceAndStored) {
    // These fields go in before LaunchHome, whose SetWins saves them with the rest, so the home
    // screen opens with two boxes waiting.
    Model().rankId = 5;
    Model().rankStar = 2;
    Model().rankBoxs = {2, 4};
    LaunchHome(9);
    const int coin = Model().coin, diamond = Model().diamond;
    Step(2);
    EXPECT_TRUE(Home().rankPanel->availableMask->activeSelf());
    ASSERT_TRUE(Press(Home().rankButton));
    ASSERT_EQ(Stack(), (Names{"MainPanel", "RankRewardPanel"}));
    auto* road = Engine::GameObject::Find("Canvas/RankRewardPanel")
                     ->GetComponent<Tovu::UI::RankRewardPanel>();
    ASSERT_EQ(road->items().size(), 27u);
    // The 27 ranks leave 26 gaps, each split into three stars. Rank 5 has 4 full gaps behind it
    // and 2 stars add two thirds of the next, so the fill is 4/26 + 2/78, about 0.18.
    EXPECT_NEAR(road->fill->fillAmount(), 4.0f / 26 + 2.0f / (3 * 26), 1e-5);
    EXPECT_TRUE(road->ItemOf(5)->current->activeSelf());
    // Rank 4 has a box waiting and can be tapped. Rank 3 is passed as well, but its box is not in
    // rankBoxs, so its button is dead.
    EXPECT_TRUE(road->ItemOf(4)->selfButton->IsInteractable());
    EXPECT_FALSE(road->ItemOf(3)->selfButton->IsInteractable());
    EXPECT_TRUE(road->ItemOf(9)->lockIcon->activeSelf());
    // The oldest box, rank 2, is not brought into view: the ladder stays at its top.
    Step(2);
    EXPECT_FLOAT_EQ(road->scrollRect->normalizedPosition().y, 1);

    const std::string box2 = Path(road->ItemOf(2)->selfButton->gameObject());
    ASSERT_TRUE(Click(box2));
    EXPECT_EQ(Model().coin, coin + 150);
    EXPECT_EQ(Model().diamond, diamond + 10);
    EXPECT_TRUE(road->ItemOf(2)->getMask->gameObject().activeSelf());
    // The second tap still lands on the button, yet it pays nothing: the coins stay at +150 and
    // only box 4 remains in the list.
    ASSERT_TRUE(Click(box2));
    EXPECT_EQ(Model().coin, coin + 150);
    EXPECT_EQ(Model().rankBoxs, std::vector<int>{4});

    // Back home: the counters show the new balance, the badge still glows for box 4.
    ASSERT_TRUE(Press(road->backButton));
    EXPECT_EQ(Stack(), Names{"MainPanel"});
    EXPECT_EQ(TextAt("Canvas/MainPanel/TopBar/Coin/Count"), std::to_string(coin + 150));
    EXPECT_TRUE(Home().rankPanel->boxWaiting());

    Restart();
    // The loaded model is dropped as well, so the values below have to come from storage. Nothing
    // in this test saves after the box is opened, so opening it must do so.
    Tovu::DB::GameDataMan::Forget();
    EXPECT_EQ(Model().coin, coin + 150);
    EXPECT_EQ(Model().rankBoxs, std::vector<int>{4});
}

TEST_F(HomeTest, TheLadderBringsALaterOldestBoxIntoView) {
    Model().rankId = 15;
    Model().rankBoxs = {14, 15};
    LaunchHome(40);
    ASSERT_TRUE(Press(Home().rankButton));
    auto* road = Engine::GameObject::Find("Canvas/RankRewardPanel")
                     ->GetComponent<Tovu::UI::RankRewardPanel>();
    Step(2);
    // Position 1 is the top of the ladder, where rank 1 sits, and 0 the bottom. Rank 14 is 13 of
    // 26 gaps down, so centring it gives 0.5.
    EXPECT_NEAR(road->scrollRect->normalizedPosition().y, 0.5f, 0.02f);
    // The tree lists the ranks in sight, not those scrolled away.
    std::set<std::string> ranks;
    const auto tree = Tovu::UI::UiTree(Tovu::UI::UIManager::Instance());
    for (const auto& panel : tree["panels"])
        for (const auto& w : panel["widgets"])
            if (const std::string path = w["path"]; path.ends_with("/Card/RankName"))
                ranks.insert(path);
    const auto listed = [&](int rank) {
        return ranks.count("Canvas/RankRewardPanel/Scroll/Viewport/Content/Items/Item" +
                           std::to_string(rank) + "/Card/RankName") > 0;
    };
    EXPECT_TRUE(listed(14)) << testing::PrintToString(ranks);
    // Ranks 1 and 27 are the two ends of the ladder, the furthest from rank 14 in the middle.
    EXPECT_FALSE(listed(1) || listed(27)) << testing::PrintToString(ranks);
}

TEST_F(HomeTest, SettingsGoThroughTheSoundManagerAndLastAcrossARestart) {
    LaunchHome(4);
    auto& settings = *Main().settingPanel;
    ASSERT_TRUE(Click(Path(settings.settingButton->gameObject())));
    // The switches fold out over several frames, and they can be tapped only once that is done.
    Seconds(0.6f);
    ASSERT_TRUE(settings.isShow);
    ASSERT_TRUE(Click(Path(settings.musicButton->gameObject())));
    EXPECT_TRUE(Tovu::SoundManager::IsMusicDisabled());
    EXPECT_FALSE(Tovu::SoundManager::IsSoundDisabled());
    EXPECT_EQ(settings.musicButton->sprite, settings.musicOff);
    ASSERT_TRUE(Click(Path(settings.voiceButton->gameObject())));
    EXPECT_TRUE(Tovu::SoundManager::IsSoundDisabled());
    // Folded away, the switches cannot be reached.
    ASSERT_TRUE(Click(Path(settings.settingButton->gameObject())));
    Seconds(0.6f);
    Click(Path(settings.musicButton->gameObject()));
    // Music was switched off above, so a tap that got through would have turned it on again. The
    // flag staying false shows that it did not.
    EXPECT_FALSE(settings.isMusicOn);

    Engine::Prefs::Reopen();  // what the next start reads
    EXPECT_TRUE(Tovu::SoundManager::IsMusicDisabled());
    EXPECT_TRUE(Tovu::SoundManager::IsSoundDisabled());
    // The panel is still the same object after the reopen, so Init is called by hand to set it up
    // from the stored values.
    settings.Init();
    ASSERT_TRUE(Click(Path(settings.settingButton->gameObject())));
    EXPECT_EQ(settings.musicButton->sprite, settings.musicOff);
    EXPECT_EQ(settings.voiceButton->sprite, settings.voiceOff);
}

TEST_F(HomeTest, SwipesAndTabsTurnThePages) {
    LaunchHome(4);
    auto& scroll = *Main().pageScroll;
    Engine::Vector2 centre{360, 640};
    // Drags from x 560 to x 160, more than half of the 720 wide screen, and leftwards, which
    // brings in the page on the right. Position counts in pages, so the second page rests at 1.
    Engine::UI::UiBot::Drag(world_, {centre.x + 200, 300}, {centre.x - 200, 300});
    Seconds(0.4f);
    EXPECT_EQ(scroll.currentIndex, 1);
    EXPECT_FLOAT_EQ(scroll.position(), 1);
    EXPECT_TRUE(Main().bottomToggleGroup[1]->selected());
    EXPECT_EQ(Tovu::AnayticsManager::Instacce().curPage, "HeroStorePage");
    // Beyond the last page it stays.
    Engine::UI::UiBot::Drag(world_, {centre.x + 200, 300}, {centre.x - 200, 300});
    Seconds(0.4f);
    EXPECT_EQ(scroll.currentIndex, 1);
    ASSERT_TRUE(Click("Canvas/MainPanel/Bottom/HomeTab"));
    Seconds(0.4f);
    EXPECT_EQ(scroll.currentIndex, 0);
    EXPECT_FLOAT_EQ(scroll.position(), 0);
    EXPECT_EQ(Tovu::AnayticsManager::Instacce().curPage, "HomePage");
}

TEST_F(HomeTest, ComingBackFromAWinFliesTheRewardAndCountsUp) {
    LaunchHome(4);
    Tovu::UI::UIManager::Instance().PopView();
    // The rewards are added to the model before the panel is pushed, as the payload only says how
    // much of the balance is new. The counters start at the balance less the payload and climb to
    // the full amount.
    Model().coin += 180;
    Model().diamond += 30;
    const int coin = Model().coin, diamond = Model().diamond;
    Tovu::UI::UIManager::Instance().PushMainPanel(Tovu::Payload{180, 30});
    Step(1);
    EXPECT_EQ(TextAt("Canvas/MainPanel/TopBar/Coin/Count"), std::to_string(coin - 180));
    EXPECT_EQ(TextAt("Canvas/MainPanel/TopBar/Diamond/Count"), std::to_string(diamond - 30));
    EXPECT_TRUE(Main().rewardFlightPlaying());
    Seconds(1.2f);
    auto count = [](const char* name) {
        int n = 0;
        for (auto* child : Engine::GameObject::Find("Canvas/MainPanel")->transform().children())
            n += child->gameObject().name() == name && child->gameObject().activeSelf();
        return n;
    };
    EXPECT_GT(count("CoinFly"), 5);
    Seconds(6.5f);
    EXPECT_FALSE(Main().rewardFlightPlaying());
    EXPECT_EQ(count("CoinFly") + count("DiamondFly"), 0);
    EXPECT_EQ(TextAt("Canvas/MainPanel/TopBar/Coin/Count"), std::to_string(coin));
    EXPECT_EQ(TextAt("Canvas/MainPanel/TopBar/Diamond/Count"), std::to_string(diamond));
    // A malformed payload is reported and the panel stays usable.
    Engine::LogCapture log;
    Tovu::UI::UIManager::Instance().PushMainPanel(Tovu::Payload{true});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "参数错误："));
    EXPECT_TRUE(Main().gameObject().activeSelf());
}

// Back from the second tutorial win: everything but the start button is dimmed, and it starts
// the hitman tutorial.
TEST_F(HomeTest, AtTwoWinsTheTutorialPointsAtTheStartButton) {
    // One win launches straight into the second tutorial match, so this test uses Launch and not
    // LaunchHome.
    Model().gameCount = 1;
    SetWins(1);
    Launch();
    Seconds(1.2f);
    // Plays the match's part at a win: the message brings up the result, and GameEnd records it in
    // the progress. That makes two wins, which is why the start button leads to level 3 at the
    // end.
    Tovu::MsgDispatcher::Send(Tovu::MsgType::OnGameWin, Tovu::Payload{true, 2});
    Model().GameEnd(true, false, 2, 0, 0);
    Seconds(2.5f);
    ASSERT_TRUE(Click("Canvas/WinPanel/PanelRoot/SonGuideBtn"));
    Step(3);
    ASSERT_EQ(Stack(), Names{"MainPanel"});
    EXPECT_EQ(Home().guideStep(), Tovu::UI::HomeGuideStep::FirstStart);
    EXPECT_TRUE(Home().guideMask1->activeSelf());
    EXPECT_TRUE(Sent("Tutorial-Level2-BackHomePage"));
    // The mask closes in; until then nothing can be pressed.
    Press(Home().startButton);
    // The unchanged stack is what shows that the tap did nothing; the result of Press is not
    // looked at.
    EXPECT_EQ(Stack(), Names{"MainPanel"});
    Seconds(1.6f);
    ASSERT_TRUE(Home().guideReady());
    EXPECT_TRUE(Home().guideGesture->activeSelf());
    EXPECT_TRUE(Home().guideText->activeSelf());
    Press(Home().rankButton);  // under the mask
    EXPECT_EQ(Stack(), Names{"MainPanel"});
    ASSERT_TRUE(Press(Home().startButton));
    EXPECT_TRUE(Sent("Tutorial-Level3-ClickStartGame"));
    EXPECT_FALSE(Home().guideMask1->activeSelf());
    Seconds(1.2f);
    EXPECT_EQ(Man().matchSetup().level, 3);
}

// Back from the third win: the rank button, the first box on the rank road, the way back, and
// the start button once more.
TEST_F(HomeTest, AtThreeWinsTheTutorialOpensTheFirstRankBox) {
    Model().rankId = 2;
    // The save carries the box for rank 2, the one this tutorial step has the player open.
    Model().rankBoxs = {2};
    LaunchHome(3);
    EXPECT_EQ(Home().guideStep(), Tovu::UI::HomeGuideStep::RankBox);
    Seconds(1.6f);
    ASSERT_TRUE(Home().guideReady());
    Press(Home().startButton);
    EXPECT_EQ(Stack(), Names{"MainPanel"});  // the mask took that press
    ASSERT_TRUE(Press(Home().rankButton));
    ASSERT_EQ(Stack(), (Names{"MainPanel", "RankRewardPanel"}));
    auto* road = Engine::GameObject::Find("Canvas/RankRewardPanel")
                     ->GetComponent<Tovu::UI::RankRewardPanel>();
    Seconds(1.1f);
    ASSERT_TRUE(road->guideMask3->activeSelf());
    const int coin = Model().coin;
    // During this step the tap goes to the mask's own button, not the ladder item, and pays the
    // same 150 coins as box 2 does outside the tutorial.
    ASSERT_TRUE(Press(road->maskButton));
    EXPECT_EQ(Model().coin, coin + 150);
    EXPECT_TRUE(Model().rankBoxs.empty());
    EXPECT_TRUE(road->guideMask4->activeSelf());
    Seconds(1.1f);
    ASSERT_TRUE(Press(road->backButton));
    ASSERT_EQ(Stack(), Names{"MainPanel"});
    EXPECT_EQ(Home().guideStep(), Tovu::UI::HomeGuideStep::SecondStart);
    Seconds(1.6f);
    ASSERT_TRUE(Press(Home().startButton));
    Seconds(1.2f);
    EXPECT_EQ(Man().matchSetup().level, 4);
    const Names expected = {"Tutorial-Level3-BackHomePage",  "Tutorial-Level3-ClickRankButton",
                            "BasePlay-ClickStartGame",       "Tutorial-Level3-ShowRankPage",
                            "Tutorial-Level3-ClickReward",   "Tutorial-Level3-BackHomeFromRank",
                            "Tutorial-Level4-ClickStartGame"};
    // Keeps the expected names in the order they were sent and drops the others. Repeats are kept
    // too, so an event sent twice fails the comparison just as a missing or misplaced one does.
    Names seen;
    for (const std::string& e : Events())
        if (std::find(expected.begin(), expected.end(), e) != expected.end())
            seen.push_back(e);
    EXPECT_EQ(seen, expected);
}

TEST_F(HomeTest, ABadOrTamperedSaveStillOpensTheHome) {
    SetWins(6);
    auto& p = Tovu::DB::PropertiesHelper::Instance();
    // The bad values are written after SetWins, whose save would otherwise replace them. Restart
    // and Forget then make the launch load them.
    p.SetValue(Tovu::DB::PropertiesHelper::KeyCoin, "lots");
    p.SetValue(Tovu::DB::PropertiesHelper::KeyRankId, 999);
    p.SetValue(Tovu::DB::PropertiesHelper::KeyRankBoxes, "x,3,,zz");
    p.SetValue(Tovu::DB::PropertiesHelper::KeyDailyTaskInfo, "{not json");
    p.SetValue(Tovu::DB::PropertiesHelper::KeyCharacterSelectCount, -4);
    Restart();
    Tovu::DB::GameDataMan::Forget();
    Launch();
    ASSERT_EQ(Stack(), Names{"MainPanel"});
    // Text in place of a number loads as 0 coins, and the rank of 999 still yields a name to show.
    // The steps below prove that the ladder opens and a match starts with the same data.
    EXPECT_EQ(TextAt("Canvas/MainPanel/TopBar/Coin/Count"), "0");
    EXPECT_EQ(TextAt(std::string(kHome) + "RankPanel/RankName"), "传奇 I");
    ASSERT_TRUE(Press(Home().rankButton));
    Step(2);
    ASSERT_TRUE(Press(Engine::GameObject::Find("Canvas/RankRewardPanel")
                          ->GetComponent<Tovu::UI::RankRewardPanel>()
                          ->backButton));
    ASSERT_TRUE(Press(Home().startButton));
    Seconds(1.2f);
    EXPECT_EQ(Stack().back(), "GameUIPanel");
}

TEST_F(HomeTest, TheUiTreeListsTheHomeScreensWidgets) {
    LaunchHome(4);
    const auto tree = Tovu::UI::UiTree(Tovu::UI::UIManager::Instance());
    ASSERT_EQ(tree["panels"].size(), 1u);
    EXPECT_EQ(tree["panels"][0]["name"], "MainPanel");
    // Starts false and is set only inside the loop, so the test also fails when no button with
    // that text is listed.
    bool start = false;
    for (const auto& w : tree["panels"][0]["widgets"])
        if (w["kind"] == "button" && w["text"] == "开始游戏") {
            start = w["interactable"].get<bool>();
            EXPECT_EQ(w["path"], std::string(kHome) + "StartBtn");
        }
    EXPECT_TRUE(start);
}
