/*
 * Checks that stored text which does not parse, or no longer fits the config tables, is put right
 * while the model loads and that the corrected form is written back. The tests place raw strings
 * through PropertiesHelper, call Model() to load them, then compare the model's fields with the
 * stored text. The bad values and the LogCapture must both be in place before that Model() call,
 * because the load is what repairs and warns. The first test needs no load: it pins the JSON form
 * of the records directly.
 */
#include <gtest/gtest.h>

#include "ProgressTestSupport.h"
#include "db/PropertiesHelper.h"
#include "engine/core/Log.h"

using namespace Tovu::DB;
using Engine::LogLevel;

namespace {
class StoredValueRepair : public DbTest::ProgressTest {
protected:
    PropertiesHelper& P() { return PropertiesHelper::Instance(); }
    // Reads the text in storage rather than the model, so a test can tell a repair made in memory
    // from one that was written back.
    std::optional<std::string> Stored(const char* key) { return P().GetValue(key); }
};
}  // namespace

TEST_F(StoredValueRepair, RecordsHaveTheirExactJsonForm) {
    DailyTaskInfo d;
    d.dailyTaskInfos = {{1, 2, 0}, {3, 4, 1}};
    d.dayStr = "2020/03/07";
    d.dailyXP = 35;
    d.dailyTaskRewards = {{1, true}, {2, false}};
    // The comparison is by exact text, so member order and the lack of spaces count. "get" is a
    // number in a task entry but true or false in a reward entry.
    EXPECT_EQ(Records::ToJson(d),
              R"({"dailyTaskInfos":[{"index":1,"count":2,"get":0},{"index":3,"count":4,"get":1}],)"
              R"("dayStr":"2020/03/07","dailyXP":35,"dailyTaskRewards":[{"index":1,"get":true},)"
              R"({"index":2,"get":false}]})");
    AchievementTaskInfo a;
    a.achievementTaskInfos = {{7, 12, 2}};
    EXPECT_EQ(Records::ToJson(a), R"({"achievementTaskInfos":[{"index":7,"count":12,"get":2}]})");
    EXPECT_EQ(Records::ToJson(HeroTryInfo(3, 1700000000)), R"({"heroId":3,"getTime":1700000000})");

    std::string error;
    EXPECT_EQ(Records::ParseDailyTaskInfo(Records::ToJson(d), &error), d);
    EXPECT_EQ(Records::ParseAchievementTaskInfo(Records::ToJson(a), &error), a);
    // Members in another order, with spaces, still read.
    EXPECT_EQ(Records::ParseHeroTryInfo(R"( { "getTime" : 5, "heroId" : 2 } )", &error),
              HeroTryInfo(2, 5));

    // The texts fail in different ways: no content, cut short, wrong top-level type, string for a
    // number, missing member, fraction, and out of range. The last two use 2^64-1, which would
    // turn into -1 if it were narrowed to a signed integer.
    const char* bad[] = {"",
                         "{oops",
                         "[]",
                         R"({"heroId":"3","getTime":1})",
                         R"({"heroId":3})",
                         R"({"heroId":3.5,"getTime":1})",
                         R"({"heroId":18446744073709551615,"getTime":1})",
                         R"({"heroId":1,"getTime":18446744073709551615})"};
    for (const char* text : bad) {
        // The string is shared by all rounds, so a message left from the previous text would let
        // the check below pass without a new one.
        error.clear();
        EXPECT_FALSE(Records::ParseHeroTryInfo(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Everything here is well formed except the reward's "get", which is 1 instead of true; the
    // error has to name that member.
    EXPECT_FALSE(Records::ParseDailyTaskInfo(
        R"({"dailyTaskInfos":[],"dayStr":"x","dailyXP":1,"dailyTaskRewards":[{"index":1,"get":1}]})",
        &error));
    EXPECT_NE(error.find("get"), std::string::npos);
}

TEST_F(StoredValueRepair, UnparseableIntegersReadAsMissingAndAreRewritten) {
    // The whole text must be an integer: "12x" gives 0, not 12. The hitman id and the rank fall
    // back to 1, the other three values to 0.
    struct Case {
        const char* key;
        const char* text;
        int model;  // what the model holds after load
        const char* repaired;
    } cases[] = {
        {PropertiesHelper::KeyCoin, "abc", 0, "0"},
        {PropertiesHelper::KeyCurHitmanId, "x1", 1, "1"},
        {PropertiesHelper::KeyGameWin, "", 0, "0"},
        {PropertiesHelper::KeySignCount, "12x", 0, "0"},
        {PropertiesHelper::KeyRankId, "1.5", 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Restart();
        DatabaseManager::Instance().RemoveAll();
        P().SetValue(PropertiesHelper::KeyDiamond, 40);
        P().SetValue(c.key, c.text);
        Engine::LogCapture log;
        GameDataMan& m = Model();
        // Wrapping one side in std::string makes this compare the text, not the addresses.
        // Whatever is not matched falls through to rankId, so a case with a new key needs its own
        // branch.
        int value = c.key == std::string(PropertiesHelper::KeyCoin)          ? m.coin
                    : c.key == std::string(PropertiesHelper::KeyCurHitmanId) ? m.curHitmanId
                    : c.key == std::string(PropertiesHelper::KeyGameWin)     ? m.gameWin
                    : c.key == std::string(PropertiesHelper::KeySignCount)   ? m.signCount
                                                                             : m.rankId;
        EXPECT_EQ(value, c.model);
        EXPECT_EQ(m.diamond, 40) << "the other values load as stored";
        // The bad text is searched for with its quotes. For the empty value that means two
        // adjacent quotes; a bare empty string would be found in every message.
        bool warned = false;
        for (auto& e : log.entries())
            warned |= e.level == LogLevel::Warning && e.message.find(c.key) != std::string::npos &&
                      e.message.find('"' + std::string(c.text) + '"') != std::string::npos;
        EXPECT_TRUE(warned) << "the warning names the key and the bad text";
        EXPECT_EQ(Stored(c.key), c.repaired);
    }
}

TEST_F(StoredValueRepair, RankAndRankBoxesTheTablesNoLongerHold) {
    // Rank 40 comes down to 27 and star 120 to 99, and box 30 is dropped while 26 and 27 stay.
    // Rank -3 comes up to 1 with star 0. In "3,,x,5" the empty and the unreadable entries go and 3
    // and 5 remain.
    struct Case {
        const char* rankId;
        const char* rankStar;
        const char* boxes;
        int expectRank, expectStar;
        std::vector<int> expectBoxes;
        const char* storedBoxes;
    } cases[] = {
        {"5", "2", "3,,x,5", 5, 2, {3, 5}, "3,5"},
        {"40", "120", "26,30,27", 27, 99, {26, 27}, "26,27"},
        {"-3", "2", "", 1, 0, {}, ""},
        {"12", "1", "2,", 12, 1, {2}, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rankId + std::string(" ") + c.boxes);
        Restart();
        DatabaseManager::Instance().RemoveAll();
        P().SetValue(PropertiesHelper::KeyRankId, c.rankId);
        P().SetValue(PropertiesHelper::KeyRankStar, c.rankStar);
        P().SetValue(PropertiesHelper::KeyRankBoxes, c.boxes);
        Engine::LogCapture log;
        GameDataMan& m = Model();
        EXPECT_EQ(m.rankId, c.expectRank);
        EXPECT_EQ(m.rankStar, c.expectStar);
        EXPECT_EQ(m.rankBoxs, c.expectBoxes);
        EXPECT_EQ(Stored(PropertiesHelper::KeyRankBoxes), c.storedBoxes);
        EXPECT_EQ(Stored(PropertiesHelper::KeyRankId), std::to_string(c.expectRank));
        // Each row has something to repair, even the last, where only the comma after the 2 is
        // wrong.
        EXPECT_GT(log.Count(LogLevel::Warning), 0);
        m.GameEnd(true, false, 0, 0, 0);  // the ladder works on from there
    }
}

TEST_F(StoredValueRepair, TaskRecordsAreFittedToTheTables) {
    // Starting from a fresh record keeps the damage limited to the edits below.
    DailyTaskInfo d = GameDataMan::FreshDailyTaskInfo(config_);
    d.dailyTaskInfos.erase(d.dailyTaskInfos.begin() + 2);  // no entry for task 3
    d.dailyTaskInfos[0].count = 2;                         // task 1 progress is kept
    d.dailyTaskInfos.push_back({77, 5, 0});                // a task the table lost
    d.dailyXP = 30;
    // One reward goes missing here; the load has to bring the list back to five.
    d.dailyTaskRewards.pop_back();
    P().SetValue(PropertiesHelper::KeyDailyTaskInfo, Records::ToJson(d));
    AchievementTaskInfo a;
    a.achievementTaskInfos = {{2, 9, 1}, {2, 1, 0}, {99, 3, 0}};
    P().SetValue(PropertiesHelper::KeyAchievementTaskInfo, Records::ToJson(a));

    Engine::LogCapture log;
    GameDataMan& m = Model();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "DailyTaskInfo"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AchievementTaskInfo"));
    const auto& tasks = m.dailyTaskInfo.dailyTaskInfos;
    ASSERT_EQ(tasks.size(), config_.Data<Tovu::Config::DailyMissionEvent>().NumRows());
    // The entries must run 1, 2, 3 and so on, so the restored task 3 belongs between its
    // neighbours and not at the end.
    for (std::size_t i = 0; i < tasks.size(); ++i)
        EXPECT_EQ(tasks[i].index, int(i) + 1);
    EXPECT_EQ(m.FindDailyTask(1)->count, 2);
    EXPECT_EQ(m.FindDailyTask(3)->count, 0);
    EXPECT_FALSE(m.FindDailyTask(77));
    EXPECT_EQ(m.dailyTaskInfo.dailyXP, 30);
    EXPECT_EQ(m.dailyTaskInfo.dailyTaskRewards.size(), 5u);
    const auto& ach = m.achievementTaskInfo.achievementTaskInfos;
    ASSERT_EQ(ach.size(), config_.Data<Tovu::Config::Achievement>().NumRows());
    EXPECT_EQ(m.FindAchievement(2)->count, 9) << "the first of duplicate entries wins";
    EXPECT_EQ(m.FindAchievement(2)->get, 1);
    EXPECT_FALSE(m.FindAchievement(99));
    // Events and claims work on every row again, and the fitted records are stored.
    m.GameEnd(true, false, 0, 0, 0);
    EXPECT_EQ(m.FindDailyTask(3)->count, 1);
    // GameEnd raised task 3 from 0 to 1 and achievement 2 from 9 to 10; after the restart both
    // numbers can only come from storage.
    Restart();
    EXPECT_EQ(Model().FindDailyTask(3)->count, 1);
    EXPECT_EQ(Model().FindAchievement(2)->count, 10);
}

TEST_F(StoredValueRepair, BrokenRecordsStartAfreshWithAWarning) {
    P().SetValue(PropertiesHelper::KeyDailyTaskInfo, "{\"dailyTaskInfos\":[");
    // This one is valid JSON with the wrong type inside, unlike the other two, which do not parse
    // at all.
    P().SetValue(PropertiesHelper::KeyAchievementTaskInfo, R"({"achievementTaskInfos":"no"})");
    P().SetValue(PropertiesHelper::KeyTryHitman, "garbage");
    P().SetValue(PropertiesHelper::KeyCoin, 15);
    Engine::LogCapture log;
    GameDataMan& m = Model();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "{\"dailyTaskInfos\":["));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "garbage"));
    EXPECT_EQ(m.dailyTaskInfo, GameDataMan::FreshDailyTaskInfo(config_));
    EXPECT_EQ(m.achievementTaskInfo, GameDataMan::FreshAchievementTaskInfo(config_));
    EXPECT_EQ(m.hitManTry.heroId, 0);
    EXPECT_EQ(m.coin, 15);
    EXPECT_EQ(Stored(PropertiesHelper::KeyDailyTaskInfo), Records::ToJson(m.dailyTaskInfo));
    EXPECT_EQ(Stored(PropertiesHelper::KeyTryHitman), R"({"heroId":0,"getTime":0})");
    // The capture is still running, so the first load's warnings are dropped to count only those
    // of the second.
    log.Clear();
    Restart();
    Model();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "repaired for good";
}
