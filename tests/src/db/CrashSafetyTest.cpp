/*
 * Runs the kill harness over two kinds of save: a hand-made transaction of properties and
 * character maps, and the model's whole SaveAll. In both, the saved values are computed from a
 * snapshot number n, so the reader takes n from one value, recomputes the others and notices a
 * mixture of two snapshots. The callbacks look up the storage singletons on each call, because the
 * harness reopens the storage between calls.
 */
#include <gtest/gtest.h>

#include "CrashHarness.h"
#include "DbTestSupport.h"
#include "ProgressTestSupport.h"
#include "db/DatabaseManager.h"
#include "db/PropertiesHelper.h"

using namespace Tovu::DB;

namespace {

class CrashSafety : public DbTest::StorageTest {};
class MatchEndCrashSafety : public DbTest::ProgressTest {};

constexpr int kKeys = 24;

// Snapshot n: every key and both character maps derive from n.
void SaveSnapshot(int n) {
    PropertiesHelper& p = PropertiesHelper::Instance();
    // One transaction holds all the writes; without it a kill between two of them would leave keys
    // of n beside keys of n - 1.
    DatabaseManager::Instance().RunInTransaction([&] {
        for (int k = 0; k < kKeys; ++k)
            p.SetValue("key" + std::to_string(k), n * 100 + k);
        p.SetRankBoxes({n, n + 1});
        p.SetHitmanDic({{1, {n, n}}, {2, {n, n + 1}}});
        p.SetSurvivorDic({{1, {n, n}}});
    });
}

std::optional<int> ReadSnapshot() {
    PropertiesHelper& p = PropertiesHelper::Instance();
    // A store without key0 counts as snapshot 0 only if the hitman map is empty too; a map without
    // its keys is half a save.
    if (!p.KeyExists("key0"))
        return p.GetHitmanDic().empty() ? std::optional<int>(0) : std::nullopt;
    // The last two digits hold the key's index, which stays below 100: for n = 7, key5 is 705 and
    // key0 is 700, giving back 7.
    int n = p.GetIntValue("key0") / 100;
    for (int k = 0; k < kKeys; ++k)
        if (p.GetIntValue("key" + std::to_string(k)) != n * 100 + k)
            return std::nullopt;
    if (p.GetRankBoxes() != std::vector<int>{n, n + 1})
        return std::nullopt;
    if (p.GetHitmanDic() != HeroLevelMap{{1, {n, n}}, {2, {n, n + 1}}})
        return std::nullopt;
    if (p.GetSurvivorDic() != HeroLevelMap{{1, {n, n}}})
        return std::nullopt;
    return n;
}

}  // namespace

TEST_F(CrashSafety, MultiValueSaveKilledAtRandomLandsWholeOrNotAtAll) {
    CrashHarness::Options o;
    o.kills = 200;
    o.seed = 11;
    CrashHarness::Stats s = CrashHarness::Run(o, SaveSnapshot, ReadSnapshot);
    EXPECT_EQ(s.kills, 200);
    EXPECT_GT(s.lastSnapshot, o.kills / 2) << "the children got to save between kills";
    RecordProperty("snapshots", s.lastSnapshot);
    RecordProperty("inFlightLanded", s.inFlightLanded);
}

namespace {

// Match-end snapshot n: every saved field of the model derives from n.
void ApplySnapshot(GameDataMan& m, int n) {
    int* counters[] = {&m.startGameCount, &m.gameCount,    &m.gameWin,  &m.hitmanWin, &m.hitmanLose,
                       &m.survivorWin,    &m.survivorLose, &m.keyNum,   &m.killNum,   &m.rescue,
                       &m.coin,           &m.diamond,      &m.signCount};
    // Thirteen counters take the offsets 0 to 12, below the factor 16, so dividing any of them by
    // 16 gives n: for n = 3 they run from 48 to 60.
    int k = 0;
    for (int* c : counters)
        *c = n * 16 + k++;
    // The remainders keep ids, levels and stars within what loading accepts; a value clamped on
    // load would look like a torn save.
    m.curHitmanId = 1 + n % 2;
    m.curSurvivorId = 1 + n % 3;
    m.rankId = 1 + n % 20;
    m.rankStar = n % 3;
    m.rankBoxs = {2 + n % 7, 10 + n % 5};
    m.hitmanDic = {{1, {1 + n % 5, 1 + n % 4}}, {2, {1 + n % 3, 5}}};
    m.survivorDic = {{1, {1 + n % 4, 1 + n % 5}}, {3, {2, 1 + n % 2}}};
    m.signDay = "2026/03/" + std::to_string(1 + n % 6);
    m.freeCharacterSelectCount = n % 6;
    int i = 0;
    for (TaskInfo& t : m.dailyTaskInfo.dailyTaskInfos)
        t.count = n + i++;
    m.dailyTaskInfo.dailyXP = n % 100;
    for (TaskInfo& t : m.achievementTaskInfo.achievementTaskInfos)
        t.count = 2 * n + i++;
    // The start time comes from the game clock, so the recomputed snapshot matches only while that
    // clock reads as it did at the save.
    m.hitManTry = HeroTryInfo(1 + n % 4, Tovu::GameClock::UnixSeconds() - n % 600);
}

struct SavedModel {
    std::vector<int> values;
    std::vector<int> boxes;
    HeroLevelMap hitmen, survivors;
    std::string signDay, saveDay;
    DailyTaskInfo daily;
    AchievementTaskInfo achievements;
    HeroTryInfo hitmanTrial, survivorTrial;
    bool operator==(const SavedModel&) const = default;
};

// The braces fill SavedModel by position, so the order here has to follow its fields.
SavedModel Saved(const GameDataMan& m) {
    return {{m.startGameCount, m.gameCount, m.gameWin, m.hitmanWin, m.hitmanLose, m.survivorWin,
             m.survivorLose, m.keyNum, m.killNum, m.rescue, m.coin, m.diamond, m.signCount,
             m.curHitmanId, m.curSurvivorId, m.rankId, m.rankStar, m.freeCharacterSelectCount},
            m.rankBoxs,
            m.hitmanDic,
            m.survivorDic,
            m.signDay,
            m.saveDayStr,
            m.dailyTaskInfo,
            m.achievementTaskInfo,
            m.hitManTry,
            m.survivorTry};
}

}  // namespace

// A match end killed at random moments leaves the model of the match before or after it.
TEST_F(MatchEndCrashSafety, SaveAllKilledAtRandomLandsWholeOrNotAtAll) {
    auto save = [](int n) {
        GameDataMan& m = GameDataMan::Instance();
        ApplySnapshot(m, n);
        m.SaveAll();
    };
    auto read = []() -> std::optional<int> {
        GameDataMan& m = GameDataMan::Instance();
        int n = m.startGameCount / 16;
        // Copied first, because ApplySnapshot overwrites the same model with the values expected
        // for n.
        SavedModel stored = Saved(m);
        ApplySnapshot(m, n);
        return Saved(m) == stored ? std::optional<int>(n) : std::nullopt;
    };
    // The defaults of a first start do not fit the pattern of snapshot 0 (rankBoxs is empty there,
    // not {2, 10}), so the first child needs a real one to read.
    save(0);
    CrashHarness::Options o;
    o.kills = 200;
    o.seed = 5;
    CrashHarness::Stats s = CrashHarness::Run(o, save, read);
    EXPECT_EQ(s.kills, 200);
    EXPECT_GT(s.lastSnapshot, o.kills / 2) << "the children got to save between kills";
    RecordProperty("snapshots", s.lastSnapshot);
    RecordProperty("inFlightLanded", s.inFlightLanded);
}
