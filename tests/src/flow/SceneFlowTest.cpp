/*
 * Runs the launch, level loading, HUD and quit flow, with a recording controller in place of the
 * real match. Win counts are set before Launch, because they decide which panels stand and whether
 * a level loads. Each test then advances simulated time and compares the panel stack, the loaded
 * level and the calls noted in RecordingMatch. That call list is static, so tests clear it before
 * a phase whose calls they want to see alone.
 */
#include "FlowFixture.h"
#include "core/MsgDispatcher.h"
#include "effects/MaterialsManager.h"
#include "engine/core/Time.h"

#include <set>
#include "ui/match/GameUIPanel.h"
#include "ui/match/MatchingPanel.h"

using namespace FlowTest;
using Tovu::GameMan;
using Tovu::MatchParams;
using Tovu::UI::GameUIPanel;

namespace {
GameUIPanel* Hud() {
    auto* go = Engine::GameObject::Find("Canvas/GameUIPanel");
    return go ? go->GetComponent<GameUIPanel>() : nullptr;
}
}  // namespace

// Launch at a given win count: which panels stand and whether a match starts.
class LaunchTest : public FlowTest::FlowTest {
protected:
    void Check(int wins) {
        // The two conditions overlap at exactly 2 wins: 0 starts a match with no home screen, 2
        // starts one over the home screen, and 3 shows the home screen alone.
        const bool matchStarts = wins <= 2;
        const bool home = wins >= 2;
        using Names = std::vector<std::string>;
        SetWins(wins);
        Launch();
        EXPECT_EQ(Engine::Time::targetFrameRate(), 60);
        if (!matchStarts) {
            Seconds(3);
            EXPECT_EQ(Stack(), Names{"MainPanel"});
            EXPECT_FALSE(LevelLoaded());
            EXPECT_TRUE(RecordingMatch::calls.empty());
            return;
        }
        // Read after Launch but before the match starts, so the last check proves that the start
        // itself adds exactly one.
        const int started = Model().startGameCount;
        // With two wins the match goes over the home screen.
        EXPECT_EQ(Stack(), (home ? Names{"MainPanel", "MatchingPanel"} : Names{"MatchingPanel"}));
        Step(2);
        // A failed ASSERT returns from Check only, not from the calling test, so anything added
        // after a Check call would still run.
        ASSERT_TRUE(LevelLoaded());
        // The level waits 1 s before the match starts.
        Seconds(0.9f);
        EXPECT_TRUE(RecordingMatch::calls.empty());
        // Brings the wait to a little over 1.1 s, just past the 1 s mark.
        Seconds(0.2f);
        ASSERT_EQ(RecordingMatch::calls,
                  std::vector<std::string>{"GameSceneStart " + CurrentMap()});
        const MatchParams& p = RecordingMatch::lastParams;
        EXPECT_EQ(p.startType, 0);
        for (int v : {p.hitmanId, p.hitmanLevel1, p.hitmanLevel2, p.survivorId, p.survivorLevel1,
                      p.survivorLevel2})
            EXPECT_EQ(v, 1);
        EXPECT_EQ(Stack(), (home ? Names{"MainPanel", "GameUIPanel"} : Names{"GameUIPanel"}));
        EXPECT_EQ(Man().curLevelName, CurrentMap());
        EXPECT_EQ(Model().startGameCount, started + 1);
    }
};

TEST_F(LaunchTest, NewPlayerGoesStraightIntoTheFirstMatch) {
    Check(0);
}
TEST_F(LaunchTest, TwoWinsStillStartAMatch) {
    Check(2);
}
TEST_F(LaunchTest, ThreeWinsStartNoMatch) {
    Check(3);
}

TEST_F(FlowTest, TheHudGetsFiveCallbacksInOrderAndRunsCountInClockAndTimeUp) {
    SetWins(3);
    Launch();
    // The first argument is startType, the fifth survivorId and the last survivorLevel2; the
    // values differ from the defaults of 1 so that a lost argument shows.
    Man().LoadPlayScene(2, 3, 4, 5, 2, 3, 4);
    Seconds(1.2f);
    GameUIPanel* hud = Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(RecordingMatch::lastParams.startType, 2);
    EXPECT_EQ(RecordingMatch::lastParams.survivorLevel2, 4);

    // Count-in: nothing for 4 s, then the clock runs and ReadyEnd is called.
    RecordingMatch::calls.clear();
    Seconds(3.8f);
    // Empty because the clear dropped the level's own GameSceneStart entry.
    EXPECT_TRUE(RecordingMatch::calls.empty());
    EXPECT_FALSE(hud->countDown->gameStart);
    Seconds(0.3f);
    EXPECT_EQ(RecordingMatch::calls, std::vector<std::string>{"ReadyEnd"});
    EXPECT_TRUE(hud->countDown->gameStart);
    EXPECT_EQ(hud->countDown->countDownText->text(), "01:30");

    // Keys: four found by bots fill the bar without a flight; the fourth opens the gates once.
    for (int i = 0; i < 5; ++i)
        Tovu::MsgDispatcher::Send(Tovu::MsgType::GetKey,
                                  Tovu::Payload{Engine::Vector3{1, 0, 2}, false});
    // Five messages went out, so this also shows that the bar stops at 4 and the extra key does
    // not open the gates again. No frame is stepped in between: these keys must count during Send
    // itself.
    EXPECT_EQ(hud->keyStatus->curKeys, 4);
    EXPECT_EQ(RecordingMatch::calls, (std::vector<std::string>{"ReadyEnd", "BoxOpenAllDoor"}));

    // The clock: the warning shows from the first tick under 15 s, time-up after about 91 s
    // and the time-up animation, then TimeEnd.
    Seconds(76.5f);
    // About 76.5 of the 90 s are gone, which leaves roughly 13.5 s on the clock.
    EXPECT_TRUE(hud->countDown->countDownTextWarning->gameObject().activeSelf());
    Seconds(14.0f);
    // Still only ReadyEnd and BoxOpenAllDoor: at about 90.5 s TimeEnd must not have been called
    // yet.
    EXPECT_EQ(RecordingMatch::calls.size(), 2u);
    Seconds(5.0f);
    EXPECT_EQ(RecordingMatch::calls.back(), "TimeEnd");
    EXPECT_FALSE(hud->countDown->gameStart);

    // Index 3 and 4: game over unloads the level; restart replays it.
    ASSERT_TRUE(hud->onGameOver && hud->onRestart);
    // Restart is tried before game over, so that game over still has a loaded level to remove. The
    // 2 in fifth place is the survivorId checked below.
    hud->onRestart(1, 1, 1, 1, 2, 1, 1);
    Seconds(2.5f);
    EXPECT_EQ(Man().startType, 1);
    EXPECT_EQ(Man().survivorId, 2);
    EXPECT_TRUE(LevelLoaded());
    hud->onGameOver();
    Step(3);
    EXPECT_FALSE(LevelLoaded());
}

TEST_F(FlowTest, ReplayNeverLoadsBeforeTheOldLevelHasUnloaded) {
    SetWins(3);
    Launch();
    Man().LoadPlayScene(0, 1, 1, 1, 1, 1, 1);
    Seconds(1.5f);
    ASSERT_TRUE(LevelLoaded());
    const std::string map = CurrentMap();
    // The reloaded level has the same name, so only the pointer tells the two apart. It is
    // compared and never dereferenced, which matters once the old scene is gone.
    Engine::Scene* old = world_.GetScene(map);
    Man().ReplayGame(1, 1, 1, 1, 1, 1, 1);
    bool unloaded = false;
    int matchingShownWhileOldLoaded = 0;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        int maps = 0;
        for (auto& s : world_.scenes())
            maps += s->name() == map && s->isLoaded();
        EXPECT_LE(maps, 1);
        // Updated before the panel check, so a frame in which the unload and the matching screen
        // come together is not counted against the replay.
        if (!unloaded && (world_.GetScene(map) != old || !LevelLoaded()))
            unloaded = true;
        if (!unloaded && !Stack().empty() && Stack().back() == "MatchingPanel")
            ++matchingShownWhileOldLoaded;
    }
    // Without this, a replay that did nothing would still pass the next three checks.
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(matchingShownWhileOldLoaded, 0);
    EXPECT_TRUE(LevelLoaded());
    EXPECT_EQ(Stack().back(), "GameUIPanel");
    EXPECT_EQ(RecordingMatch::lastParams.startType, 1);
}

TEST_F(FlowTest, MatchingScreenFillsItsSlotsAndShowsTheLayoutOfTheTutorial) {
    SetWins(1);
    Launch();
    auto* panel =
        Engine::GameObject::Find("Canvas/MatchingPanel")->GetComponent<Tovu::UI::MatchingPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->newBeeRoot->activeSelf());
    EXPECT_FALSE(panel->normalRoot->activeSelf());
    const std::string tip = panel->tips->text();
    // The tip may be any entry of the list, so the test asks for membership and not for a fixed
    // text.
    EXPECT_NE(std::find(panel->tipsString.begin(), panel->tipsString.end(), tip),
              panel->tipsString.end());
    ASSERT_EQ(panel->infoItems.size(), 5u);
    // Six players for five slots: the sixth finds no free slot and must leave the filled ones as
    // they are.
    for (int i = 0; i < 6; ++i)
        Tovu::MsgDispatcher::Send(
            Tovu::MsgType::OnSetMatchingPlayerInfo,
            Tovu::Payload{std::string("玩家") + std::to_string(i), 1, i == 0 ? 1 : 2, i == 0});
    int filled = 0;
    for (auto& item : panel->infoItems)
        filled += item->filled();
    EXPECT_EQ(filled, 5);
    EXPECT_TRUE(panel->infoUnset.empty());
    // A malformed message is logged and ignored.
    Engine::LogCapture log;
    // One number where the handler expects a name and three more values; the log capture has to
    // exist before this is sent.
    Tovu::MsgDispatcher::Send(Tovu::MsgType::OnSetMatchingPlayerInfo, Tovu::Payload{1});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "参数错误："));
}

TEST(HudRules, ClockTextReferenceSizeAndPointerGame) {
    using Tovu::UI::CountDown;
    EXPECT_EQ(CountDown::FormatTime(90), "01:30");
    // Seconds round up, so 59.2 becomes 60 and carries into the minutes, and 0.01 still reads
    // 00:01. Negative time stops at zero.
    EXPECT_EQ(CountDown::FormatTime(59.2f), "01:00");
    EXPECT_EQ(CountDown::FormatTime(-3), "00:00");
    EXPECT_EQ(CountDown::FormatTime(0.01f), "00:01");
    // The scale keeps at least 720 x 1280 visible. A taller screen holds the width: 2340 * 720 /
    // 1080 = 1560. A wider one holds the height: 1536 * 1280 / 2048 = 960.
    EXPECT_EQ(GameUIPanel::ReferenceSize(1080, 2340), (Engine::Vector2{720, 1560}));
    EXPECT_EQ(GameUIPanel::ReferenceSize(1536, 2048), (Engine::Vector2{960, 1280}));
    using Tovu::UI::OpenBoxPanel;
    // The percentage falls with the distance from centre on either side: 357 is 3 short of a full
    // turn, so it earns the same 50 as 3.
    EXPECT_EQ(OpenBoxPanel::PercentFor(3), 50);
    EXPECT_EQ(OpenBoxPanel::PercentFor(10), 30);
    EXPECT_EQ(OpenBoxPanel::PercentFor(45), 20);
    EXPECT_EQ(OpenBoxPanel::PercentFor(80), 10);
    EXPECT_EQ(OpenBoxPanel::PercentFor(357), 50);  // just left of centre
    // A step without text gives null, so callers must check before using the result.
    EXPECT_EQ(GameUIPanel::GuideStepText(0), nullptr);
    EXPECT_STREQ(GameUIPanel::GuideStepText(2), "再收集3把钥匙，即可开启大门");
}

TEST_F(FlowTest, QuittingClosesTheDatabase) {
    SetWins(3);
    Launch();
    Model().SaveMoney();  // the first statement opens the connection
    auto& db = Tovu::DB::DatabaseManager::Instance().Database();
    // Makes the final check meaningful: a connection that never opened would also count as closed.
    ASSERT_TRUE(db.IsConnectionOpen());
    world_.DeliverApplicationQuit();
    EXPECT_FALSE(db.IsConnectionOpen());
}

TEST_F(FlowTest, TheLevelColourSchemeIsFixedOrDrawnPerMatch) {
    // Level 1 names scheme 0; a table row with -1 draws one of the four each match.
    SetWins(3);
    Launch();
    // The level scene carries its schemes.
    Man().LoadPlayScene(Tovu::MatchParams::FromSelection(0));
    Seconds(1.2f);
    // Three wins select level 4, whose row names a fixed scheme, so nothing is drawn here.
    EXPECT_EQ(Man().lastColorIdx(), 3);  // Level 4 of the shipped table
    auto* m = Tovu::MaterialsManager::Instance();
    ASSERT_NE(m, nullptr);
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
        const int idx = m->ResetMatColor(-1);
        EXPECT_GE(idx, 0);
        EXPECT_LT(idx, 4);
        drawn.insert(idx);
    }
    // Asks only for more than one scheme, since 40 random draws need not hit all four; with equal
    // odds, 40 identical draws are practically impossible.
    EXPECT_GT(drawn.size(), 1u);
}
