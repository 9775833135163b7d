/*
 * Drives the progress model through first start, matches, tasks, sign-ins, upgrades and damaged
 * records, and checks both the values in memory and those a restart reads back. A typical test
 * takes the model from Model(), changes it, calls Restart and takes Model() again, because the
 * restart replaces the storage singletons. Time comes from a game clock that the tests move
 * themselves: Pass lets it run in a live game, RestartAfter moves it across a restart. The message
 * bus is not part of the storage, so a BusProbe goes on counting across restarts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "ProgressTestSupport.h"
#include "core/MsgDispatcher.h"
#include "db/HeroLevelDAO.h"
#include "db/PropertiesDAO.h"
#include "engine/core/Log.h"

using namespace Tovu::DB;
using std::chrono::hours;
using std::chrono::seconds;
using Tovu::GameClock;
using Tovu::MsgType;

namespace {

class Progress : public DbTest::ProgressTest {};

// Counts the sends of one message while alive.
class BusProbe {
public:
    // The handler captures this, so a probe has to stay where it was built; a copy would leave the
    // bus calling the original.
    explicit BusProbe(MsgType type)
        : type_(type), handler_(Tovu::MsgHandler::Closure([this](const Tovu::Payload& p) {
              ++count;
              last = p;
          })) {
        Tovu::MsgDispatcher::Register(type_, handler_);
    }
    // Takes out the same handler that was registered, or a later message would call into a
    // destroyed probe.
    ~BusProbe() { Tovu::MsgDispatcher::UnRegister(type_, handler_); }
    int count = 0;
    Tovu::Payload last;

private:
    MsgType type_;
    Tovu::MsgHandler handler_;
};

// Reads the rows through the DAO, past the model and its defaults. The optional keeps a NULL value
// apart from an empty text.
std::map<std::string, std::optional<std::string>> StoredProperties() {
    std::map<std::string, std::optional<std::string>> out;
    for (const PropertyEntity& e : PropertiesDAO::Instance().FindAll())
        out[e.Key] = e.Value;
    return out;
}

}  // namespace

TEST_F(Progress, FirstStartOnAnEmptyDatabase) {
    GameDataMan& m = Model();
    EXPECT_EQ(m.rankId, 1);
    EXPECT_EQ(m.rankStar, 0);
    EXPECT_TRUE(m.rankBoxs.empty());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(m.hitmanDic, (HeroLevelMap{{1, {1, 1}}}));
    EXPECT_EQ(m.survivorDic, (HeroLevelMap{{1, {1, 1}}}));
    EXPECT_EQ(m.curHitmanId, 1);
    EXPECT_EQ(m.curSurvivorId, 1);
    EXPECT_EQ(m.coin, 0);
    EXPECT_EQ(m.diamond, 0);
    EXPECT_EQ(m.freeCharacterSelectCount, 6);
    EXPECT_EQ(m.hitManTry.heroId, 0);
    EXPECT_EQ(m.survivorTry.heroId, 0);
    EXPECT_EQ(m.MaxRankId(), 27);
    EXPECT_EQ(m.signDay, "");

    // The exact set of keys shows what a first start writes. Coins, diamonds and match counters
    // read as 0 although they have no row yet.
    auto stored = StoredProperties();
    std::set<std::string> keys;
    for (auto& [k, v] : stored)
        keys.insert(k);
    EXPECT_EQ(keys, (std::set<std::string>{"CurSurvivorId", "CurHitmanId", "RankId", "RankStar",
                                           "RankBoxes", "DailyTaskInfo", "AchievementTaskInfo"}));
    EXPECT_EQ(stored["CurSurvivorId"], "1");
    EXPECT_EQ(stored["CurHitmanId"], "1");
    EXPECT_EQ(stored["RankId"], "1");
    EXPECT_EQ(stored["RankStar"], "0");
    // An empty list of boxes is stored as an empty text, not left out.
    EXPECT_EQ(stored["RankBoxes"], "");
    EXPECT_EQ(stored["DailyTaskInfo"], Records::ToJson(GameDataMan::FreshDailyTaskInfo(config_)));
    EXPECT_EQ(stored["AchievementTaskInfo"],
              Records::ToJson(GameDataMan::FreshAchievementTaskInfo(config_)));
    EXPECT_EQ(m.dailyTaskInfo.dayStr, "2026/03/07");
    EXPECT_EQ(m.dailyTaskInfo.dailyTaskInfos.size(),
              config_.Data<Tovu::Config::DailyMissionEvent>().NumRows());
    EXPECT_EQ(m.dailyTaskInfo.dailyTaskRewards.size(), 5u);

    auto heroes = HeroLevelDAO::Instance().FindAll();
    ASSERT_EQ(heroes.size(), 2u);
    std::set<int> ids;
    for (auto& h : heroes) {
        ids.insert(*h.Id);
        EXPECT_EQ(h.Level1, 1);
        EXPECT_EQ(h.Level2, 1);
    }
    // The id joins side and character: 1001 is hitman 1 and 2001 is survivor 1.
    EXPECT_EQ(ids, (std::set<int>{1001, 2001}));
}

TEST_F(Progress, GameEndBooksCountersStarsAndBoxesAtARankBoundary) {
    GameDataMan& m = Model();
    m.rankId = 4;  // Count 3, not the top
    // Wins and losses on both sides, with a different mix of keys, kills and rescues, so that a
    // counter booked on the wrong side or from the wrong argument shows up.
    struct Match {
        bool win, isHitman;
        int key, kill, rescue;
    } matches[] = {{true, false, 3, 0, 1},
                   {false, true, 0, 2, 0},
                   {true, true, 0, 4, 0},
                   {true, false, 1, 0, 2}};
    // The first win gives a star, the loss leaves it, the next win makes two. The fourth match
    // brings the third star, which is the Count of rank 4, so the model moves to rank 5 with 0
    // stars.
    int expectedStars[] = {1, 1, 2, 0};
    for (int i = 0; i < 4; ++i) {
        const Match& g = matches[i];
        m.GameEnd(g.win, g.isHitman, g.key, g.kill, g.rescue);
        EXPECT_EQ(m.rankStar, expectedStars[i]) << "after match " << i;
    }
    EXPECT_EQ(m.rankId, 5);
    // The box carries the number of the rank just reached, not of the one left.
    EXPECT_EQ(m.rankBoxs, std::vector<int>{5});
    EXPECT_EQ(m.gameCount, 4);
    EXPECT_EQ(m.gameWin, 3);
    EXPECT_EQ(m.hitmanWin, 1);
    EXPECT_EQ(m.hitmanLose, 1);
    EXPECT_EQ(m.survivorWin, 2);
    EXPECT_EQ(m.survivorLose, 0);
    // Keys 3 + 0 + 0 + 1, kills 0 + 2 + 4 + 0 and rescues 1 + 0 + 0 + 2: the lost match counts
    // here too.
    EXPECT_EQ(m.keyNum, 4);
    EXPECT_EQ(m.killNum, 6);
    EXPECT_EQ(m.rescue, 3);

    Restart();
    GameDataMan& r = Model();
    EXPECT_EQ(r.rankId, 5);
    EXPECT_EQ(r.rankStar, 0);
    EXPECT_EQ(r.rankBoxs, std::vector<int>{5});
    EXPECT_EQ(r.gameWin, 3);
    EXPECT_EQ(r.killNum, 6);
    EXPECT_EQ(config_.WinCount(), 3) << "the level tables follow the model's win count";
}

TEST_F(Progress, TopRankKeepsItsStarsAtCountAndGivesNoBox) {
    // Two ranks of two stars make the top reachable in a few wins; the table is put in place
    // before the first Model() call.
    SetTable("Rank",
             "id,Name,ImageHome,Image,Count,LevelImg,RewardMulCoins,RewardDiamond,RewardCoins,"
             "RewardCharacter,RewardConsumables,BoxRewardCoinsMin,BoxRewardCoinsMax,"
             "BoxRewardDiamondMin,BoxRewardDiamondMax,BoxRewardConsumables,AveC,AveD\n"
             "1,a,h,i,2,l,0,0,0,0,0,0,0,0,0,0,0,0\n"
             "2,b,h,i,2,l,0,0,0,0,0,0,0,0,0,0,0,0\n");
    GameDataMan& m = Model();
    // Two wins lead to rank 2 with its box and 0 stars, two more fill its stars, and the fifth
    // finds no higher rank: the stars stay at 2 and no second box appears.
    for (int i = 0; i < 5; ++i)
        m.GameEnd(true, false, 0, 0, 0);
    EXPECT_EQ(m.rankId, 2);
    EXPECT_EQ(m.rankStar, 2);
    EXPECT_EQ(m.rankBoxs, std::vector<int>{2});
}

TEST_F(Progress, MatchEventsAdvanceDailyTasksAndAchievements) {
    GameDataMan& m = Model();
    // Daily 8 and achievement 6 count wins in a row; daily 4 and achievement 5 the best keys.
    m.GameEnd(true, false, 2, 0, 0);
    m.GameEnd(true, false, 4, 0, 0);
    m.GameEnd(true, true, 0, 1, 0);
    EXPECT_EQ(m.FindDailyTask(8)->count, 3);
    EXPECT_EQ(m.FindAchievement(6)->count, 3);
    // A loss ends the streak at once but leaves the best key count at 4, since 1 key is not a new
    // best.
    m.GameEnd(false, false, 1, 0, 0);
    EXPECT_EQ(m.FindDailyTask(8)->count, 0);
    EXPECT_EQ(m.FindAchievement(6)->count, 0);
    EXPECT_EQ(m.FindDailyTask(4)->count, 4);
    EXPECT_EQ(m.FindAchievement(5)->count, 4);

    // After three wins and a loss: 4 matches, 2 survivor wins, 3 survivor matches, 1 hitman match
    // and 3 wins. Tasks 2 and 9 wait for an upgrade and a video, so they are still at 0.
    struct Expect {
        int dailyIndex, count;
    } daily[] = {{1, 4}, {3, 2}, {5, 3}, {6, 1}, {7, 3}, {2, 0}, {9, 0}};
    for (auto e : daily)
        EXPECT_EQ(m.FindDailyTask(e.dailyIndex)->count, e.count) << e.dailyIndex;
    EXPECT_EQ(m.FindAchievement(4)->count, 1) << "hitman wins";
    EXPECT_EQ(m.FindAchievement(11)->count, 1) << "hitman matches";

    m.CountUpgradeBought();
    m.CountVideoRequested();
    // Written straight into the map, so the model learns of it only through the call below. The
    // two starting characters and this one make 3 owned, of which one has both levels at 5.
    m.hitmanDic[2] = {5, 5};
    m.CountOwnedCharacters();
    EXPECT_EQ(m.FindDailyTask(10)->count, 3);
    EXPECT_EQ(m.FindDailyTask(11)->count, 1);
    Restart();
    EXPECT_EQ(Model().FindDailyTask(2)->count, 1) << "an upgrade is saved at once";
    EXPECT_EQ(Model().FindAchievement(7)->count, 1);
    EXPECT_EQ(Model().FindDailyTask(9)->count, 1) << "so is a video request";
    EXPECT_EQ(Model().FindAchievement(10)->count, 1);
    EXPECT_EQ(Model().FindDailyTask(1)->count, 4);
}

TEST_F(Progress, DailyTaskClaimsAndExperienceBoxes) {
    GameDataMan& m = Model();
    // The probes go out of scope before the fixture's TearDown and so unregister while the storage
    // is still in place.
    BusProbe exp(MsgType::OnGetTaskExp), hint(MsgType::RefreshTaskHint);
    m.FindDailyTask(1)->count = 5;  // Condition 3, AddXP 20
    m.FindDailyTask(7)->count = 2;  // Condition 3: not yet
    EXPECT_FALSE(m.ClaimDailyTask(7, {}));
    // The position given here travels with the experience message; its y of 2 is checked below to
    // show that it arrives unchanged.
    ASSERT_TRUE(m.ClaimDailyTask(1, {1, 2, 3}));
    EXPECT_FALSE(m.ClaimDailyTask(1, {})) << "claimed once only";
    EXPECT_EQ(m.dailyTaskInfo.dailyXP, 20);
    EXPECT_EQ(m.FindDailyTask(1)->get, 1);
    EXPECT_EQ(exp.count, 1);
    EXPECT_EQ(exp.last.GetPosition(0).y, 2);
    // Still 1 after three attempts: the two refused claims send nothing.
    EXPECT_EQ(hint.count, 1);

    // The values sit on both sides of a threshold: 19 opens nothing, 39 only the first box, and 40
    // the second as well, so reaching a threshold exactly is enough.
    struct Case {
        int xp;
        std::vector<bool> available;
    } cases[] = {{0, {0, 0, 0, 0, 0}},
                 {19, {0, 0, 0, 0, 0}},
                 {39, {1, 0, 0, 0, 0}},
                 {40, {1, 1, 0, 0, 0}},
                 {100, {1, 1, 1, 1, 1}}};
    for (const Case& c : cases) {
        m.dailyTaskInfo.dailyXP = c.xp;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(m.IsDailyBoxAvailable(i), c.available[i]) << c.xp << " box " << i;
    }
    // Set directly to stand between the third box and the fourth. Opening box 2 while box 1 is
    // still closed shows that they need no order.
    m.dailyTaskInfo.dailyXP = 60;
    EXPECT_FALSE(m.OpenDailyBox(3)) << "needs 80";
    // The first number of a RewardPaid is the kind, 1 for coins and 2 for diamonds, and the second
    // is the amount; the balances below confirm both.
    EXPECT_EQ(m.OpenDailyBox(0), (RewardPaid{1, 100}));
    EXPECT_EQ(m.OpenDailyBox(2), (RewardPaid{2, 10})) << "RewardCoins 0 pays the diamonds";
    EXPECT_FALSE(m.OpenDailyBox(0)) << "opened already";
    EXPECT_EQ(m.coin, 100);
    EXPECT_EQ(m.diamond, 10);
    Restart();
    EXPECT_EQ(Model().coin, 100);
    EXPECT_EQ(Model().diamond, 10);
    EXPECT_TRUE(Model().dailyTaskInfo.dailyTaskRewards[2].get);
    EXPECT_FALSE(Model().dailyTaskInfo.dailyTaskRewards[1].get);
}

TEST_F(Progress, AchievementTiersMoveTheTargetAndStopWhenFinished) {
    GameDataMan& m = Model();
    BusProbe hint(MsgType::RefreshTaskHint);
    // Achievement 1: BaseAdd 5, PerAdd 5, 100 coins a tier, no tier limit.
    m.FindAchievement(1)->count = 12;
    // The target is BaseAdd plus PerAdd for each tier claimed: 5, 10, 15. A count of 12 therefore
    // pays twice and then waits, and claiming does not use the count up.
    EXPECT_EQ(m.AchievementTarget(1), 5);
    EXPECT_EQ(m.ClaimAchievement(1), (RewardPaid{1, 100}));
    EXPECT_EQ(m.AchievementTarget(1), 10);
    EXPECT_EQ(m.ClaimAchievement(1), (RewardPaid{1, 100}));
    EXPECT_EQ(m.AchievementTarget(1), 15);
    EXPECT_FALSE(m.ClaimAchievement(1)) << "waits for count 15";
    EXPECT_EQ(m.coin, 200);
    EXPECT_EQ(hint.count, 2);
    // Achievement 5: BaseAdd 2, PerAdd 1, TotalCount 3, diamonds.
    m.FindAchievement(5)->count = 10;
    // The targets are 2 and 3, then 4, which lies past TotalCount 3. The achievement is finished
    // after two claims, although its count of 10 would cover more.
    EXPECT_EQ(m.ClaimAchievement(5), (RewardPaid{2, 5}));
    EXPECT_EQ(m.ClaimAchievement(5), (RewardPaid{2, 5}));
    EXPECT_TRUE(m.IsAchievementFinished(5));
    EXPECT_EQ(m.AchievementTarget(5), 4);
    EXPECT_FALSE(m.ClaimAchievement(5));
    Restart();
    // What is stored is the number of tiers claimed; the target is worked out from it.
    EXPECT_EQ(Model().FindAchievement(1)->get, 2);
    EXPECT_EQ(Model().FindAchievement(5)->get, 2);
    EXPECT_EQ(Model().coin, 200);
    EXPECT_EQ(Model().diamond, 10);
}

TEST_F(Progress, SignInOncePerDayAcrossMidnightAndSkippedDays) {
    GameDataMan& m = Model();
    BusProbe onSign(MsgType::OnSign);
    EXPECT_EQ(m.SignDayOffered(), 1);
    auto first = m.Sign(false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->rewards, (std::vector<RewardPaid>{{1, 100}}));
    EXPECT_FALSE(m.Sign(false)) << "twice on one day";
    EXPECT_FALSE(m.CanSign());
    // Midnight passes while the game runs: signing is open again without a restart.
    Pass(14 * 3600 - 1);
    EXPECT_FALSE(m.CanSign());
    Pass(2);
    ASSERT_TRUE(m.CanSign());
    auto second = m.Sign(true);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->day, 2);
    EXPECT_EQ(second->rewards, (std::vector<RewardPaid>{{1, 300}, {2, 10}})) << "doubled";
    // Two days skipped: the cycle goes on at day 3 (hitman 2, not owned).
    RestartAfter(hours(48));
    auto third = Model().Sign(false);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->day, 3);
    // A new hitman is reported as 1000 plus his id, while a survivor is reported by the bare id,
    // as the day 7 tests show with 5.
    EXPECT_EQ(third->newCharacter, 1002);
    EXPECT_EQ(Model().hitmanDic.at(2), (HeroLevelInfo{1, 1}));
    // One message for each of the three sign-ins that succeeded and none for the refused one; the
    // last was sent after the restart.
    EXPECT_EQ(onSign.count, 3);
    Restart();
    GameDataMan& r = Model();
    EXPECT_EQ(r.signCount, 3);
    EXPECT_EQ(r.signDay, "2026/03/10");
    // 100 from the first day plus the doubled 300 from the second; the third day gave a character.
    EXPECT_EQ(r.coin, 400) << "the sign-in rewards are stored with the sign-in";
    EXPECT_EQ(r.diamond, 10);
    EXPECT_TRUE(r.hitmanDic.count(2));
}

TEST_F(Progress, DaySevenCharacterAlreadyOwnedPaysDiamonds) {
    // The diamonds come in two parts and doubling applies to both: 350 plain, 700 doubled.
    struct Case {
        bool doubled;
        int diamonds;
    } cases[] = {{false, 50 + 300}, {true, 100 + 600}};
    for (const Case& c : cases) {
        // Empties the storage and starts again, so the second case does not inherit the first
        // one's diamonds and sign-in.
        Restart();
        DatabaseManager::Instance().RemoveAll();
        Restart();
        GameDataMan& m = Model();
        // Six sign-ins done make the next one day 7, without playing through a week.
        m.signCount = 6;
        m.survivorDic[5] = {2, 3};  // day 7 gives survivor 5
        auto r = m.Sign(c.doubled);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->day, 7);
        EXPECT_EQ(r->newCharacter, 0);
        EXPECT_EQ(m.diamond, c.diamonds);
        // The owned character keeps the levels 2 and 3; granting it again would have put it back
        // to 1 and 1.
        EXPECT_EQ(m.survivorDic.at(5), (HeroLevelInfo{2, 3}));
        EXPECT_EQ(m.SignDayOffered(), 1) << "the next cycle starts at day 1";
        GameClock::Advance(hours(24));
    }
}

TEST_F(Progress, DailyTasksAndFreeSideChoicesBelongToOneDay) {
    GameDataMan& m = Model();
    m.GameEnd(true, false, 1, 0, 0);
    // Set directly, so nothing stores it until SaveAll is called.
    m.freeCharacterSelectCount = 4;
    m.SaveAll();
    RestartAfter(hours(13));  // 23:00 the same day
    EXPECT_EQ(Model().FindDailyTask(1)->count, 1);
    EXPECT_EQ(Model().freeCharacterSelectCount, 4);

    // Midnight passes in a running game: the old day's tasks stay until the next start.
    Pass(2 * 3600);
    Model().GameEnd(false, true, 0, 0, 0);
    EXPECT_EQ(Model().dailyTaskInfo.dayStr, "2026/03/07");
    EXPECT_EQ(Model().FindDailyTask(1)->count, 2);

    Restart();  // 01:00 the next day
    GameDataMan& next = Model();
    EXPECT_EQ(next.dailyTaskInfo.dayStr, "2026/03/08");
    EXPECT_EQ(next.FindDailyTask(1)->count, 0);
    EXPECT_EQ(next.dailyTaskInfo.dailyXP, 0);
    EXPECT_EQ(next.freeCharacterSelectCount, 6);
    // The same two matches that the daily task forgot: one before the first restart and one after
    // midnight.
    EXPECT_EQ(next.FindAchievement(1)->count, 2) << "achievements never reset";
    EXPECT_EQ(PropertiesHelper::Instance().GetValue(PropertiesHelper::KeyDailyTaskInfo),
              Records::ToJson(next.dailyTaskInfo))
        << "the fresh day is stored at once";
}

TEST_F(Progress, UpgradingAHitmanLeavesTheSurvivorRows) {
    GameDataMan& m = Model();
    m.survivorDic[3] = {2, 2};
    m.SaveCharacterDic();
    // The store now holds {4, 4} while the model still has {2, 2} and soon has no survivor 3 at
    // all. The three states differ, so the value found after the restart tells whether the level
    // save touched the survivor rows.
    PropertiesHelper::Instance().SetSurvivorDic({{3, {4, 4}}});  // written behind the model
    m.hitmanDic[1] = {2, 1};
    m.coin = 7;
    m.survivorDic.erase(3);
    // Has to store the hitman's levels together with the coins, so that an upgrade and its price
    // cannot come apart.
    m.SaveCharcterLevel();
    Restart();
    EXPECT_EQ(Model().hitmanDic.at(1), (HeroLevelInfo{2, 1}));
    EXPECT_EQ(Model().survivorDic.at(3), (HeroLevelInfo{4, 4}));
    EXPECT_EQ(Model().coin, 7);
}

// Whatever happened to games.db, the game starts on the defaults of a first run.
TEST_F(Progress, StartsFromDefaultsWithADamagedFileOrNoSeed) {
    // The tables are read before the asset folder goes away in the last case.
    config_.Data<Tovu::Config::Rank>();
    config_.Data<Tovu::Config::DailyMissionEvent>();
    config_.Data<Tovu::Config::DailyMissonReward>();
    config_.Data<Tovu::Config::Achievement>();
    config_.Data<Tovu::Config::DailySign>();
    TestSupport::TempDir noAssets;
    enum class Damage { RandomBytes, Truncated, NoSeed };
    for (Damage d : {Damage::RandomBytes, Damage::Truncated, Damage::NoSeed}) {
        SCOPED_TRACE(static_cast<int>(d));
        Restart();
        // Each kind of damage begins from cleared storage and then gets real progress, so the
        // defaults found later cannot have come from the save.
        DatabaseManager::Instance().RemoveAll();
        Model().coin = 500;
        Model().GameEnd(true, false, 2, 0, 0);
        // Closes the file, so the bytes read next are complete and can be replaced.
        Restart();
        std::string bytes;
        {
            std::ifstream in(DbFile(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        // The pattern overwrites the whole file, SQLite header included, and is the same on every
        // run. Truncating keeps the header and loses the pages behind it.
        if (d == Damage::RandomBytes)
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(i * 131 + 7);
        else if (d == Damage::Truncated)
            bytes.resize(bytes.size() / 3);
        // With neither a save nor a seed to copy there is nothing to start from. The asset folder
        // is put back by the fixture's TearDown.
        if (d == Damage::NoSeed) {
            std::filesystem::remove(DbFile());
            Engine::Resources::SetRoot(noAssets.path());
        } else {
            TestSupport::WriteFile(DbFile(), bytes);
        }
        Engine::LogCapture log;
        GameDataMan& m = Model();
        EXPECT_EQ(m.coin, 0);
        EXPECT_EQ(m.gameWin, 0);
        EXPECT_EQ(m.rankId, 1);
        EXPECT_EQ(m.hitmanDic, (HeroLevelMap{{1, {1, 1}}}));
        EXPECT_GT(log.Count(Engine::LogLevel::Error), 0);
        m.GameEnd(true, false, 1, 0, 0);  // and plays on
        EXPECT_EQ(m.gameWin, 1);
        // A damaged file is moved aside, but a missing one leaves nothing to move.
        EXPECT_EQ(DatabaseManager::Instance().Database().QuarantinedFile().has_value(),
                  d != Damage::NoSeed);
    }
}

TEST_F(Progress, AdvertUnlockProgressSurvivesARestart) {
    // Returns the new total for that character; 3 and 4 are counted apart.
    EXPECT_EQ(Model().AddAdUnlockProgress(3), 1);
    EXPECT_EQ(Model().AddAdUnlockProgress(3), 2);
    Model().AddAdUnlockProgress(4);
    Restart();
    EXPECT_EQ(Model().adUnlockProgressDic, (std::map<int, int>{{3, 2}, {4, 1}}));
    EXPECT_EQ(Model().AddAdUnlockProgress(3), 3) << "counting goes on from the stored value";
}

// A record no honest save holds is dropped, with a warning naming it, and play goes on.
TEST_F(Progress, TamperedRecordsLoadFreshWithAWarning) {
    // A negative count, a key that is not a number, a list replaced by a number, and an array
    // where an object belongs. The first two break the rules of the record, the others its shape.
    struct Case {
        const char* key;
        const char* text;
    } cases[] = {
        {PropertiesHelper::KeyAdUnlockProgress, "{\"3\": -4}"},
        {PropertiesHelper::KeyAdUnlockProgress, "{\"three\": 1}"},
        {PropertiesHelper::KeyDailyTaskInfo, "{\"dailyTaskInfos\": 7}"},
        {PropertiesHelper::KeyAchievementTaskInfo, "[1, 2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        Restart();
        DatabaseManager::Instance().RemoveAll();
        Restart();
        // Puts real content into the task records and the advert record, so the test can tell
        // which one was dropped.
        Model().GameEnd(true, false, 1, 0, 0);
        Model().AddAdUnlockProgress(2);
        PropertiesHelper::Instance().SetValue(c.key, c.text);
        Restart();
        Engine::LogCapture log;
        GameDataMan& m = Model();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.key));
        // Only the spoiled record starts afresh: a bad advert record leaves the task count at 1,
        // and a bad task record leaves the advert count at 1.
        if (std::string(c.key) == PropertiesHelper::KeyAdUnlockProgress) {
            EXPECT_TRUE(m.adUnlockProgressDic.empty());
            EXPECT_EQ(m.FindDailyTask(1)->count, 1) << "the other records are kept";
        } else {
            EXPECT_EQ(m.adUnlockProgressDic.at(2), 1);
        }
        m.GameEnd(true, false, 1, 0, 0);  // and plays on
        // At least 1, because the result depends on the case: a dropped daily record counts 0 + 1,
        // a kept one 1 + 1.
        EXPECT_GE(m.FindDailyTask(1)->count, 1);
    }
}

// Every row of both task tables can reach its goal through the model's own event sources;
// a data type that nothing counts fails here rather than staying at 0 in the game.
TEST_F(Progress, EveryTaskAndAchievementRowReachesItsGoal) {
    GameDataMan& m = Model();
    // Survivor 1 is owned from the start. The two character events share this number, so each call
    // adds a survivor not yet in the map.
    int nextSurvivor = 2;
    // Maps a data type from the task tables to a call that moves it. The event for keys plays with
    // one more than the best so far, since a best value does not rise on an equal one.
    const std::map<int, std::function<void()>> events = {
        {TaskEvent::MatchFinished, [&] { m.GameEnd(false, true, 0, 0, 0); }},
        {TaskEvent::UpgradeBought, [&] { m.CountUpgradeBought(); }},
        {TaskEvent::SurvivorWin, [&] { m.GameEnd(true, false, 1, 0, 0); }},
        {TaskEvent::KeysInOneMatch,
         [&] { m.GameEnd(false, false, m.FindDailyTask(4)->count + 1, 0, 0); }},
        {TaskEvent::SurvivorMatch, [&] { m.GameEnd(false, false, 0, 0, 0); }},
        {TaskEvent::HitmanMatch, [&] { m.GameEnd(false, true, 0, 0, 0); }},
        {TaskEvent::MatchWon, [&] { m.GameEnd(true, true, 0, 0, 0); }},
        {TaskEvent::WinStreak, [&] { m.GameEnd(true, true, 0, 0, 0); }},
        {TaskEvent::VideoRequested, [&] { m.CountVideoRequested(); }},
        {TaskEvent::CharactersOwned,
         [&] {
             m.survivorDic[nextSurvivor++] = {1, 1};
             m.CountOwnedCharacters();
         }},
        {TaskEvent::CharactersAtFullLevel,
         [&] {
             m.survivorDic[nextSurvivor++] = {5, 5};
             m.CountOwnedCharacters();
         }},
        {TaskEvent::HitmanWin, [&] { m.GameEnd(true, true, 0, 0, 0); }},
        {TaskEvent::SurvivorMatchAlso, [&] { m.GameEnd(true, false, 0, 0, 0); }},
    };
    // count is a callable because the value has to be read again after each event. The goal is
    // fixed on entry.
    auto reach = [&](const char* table, const std::string& index, const std::string& type,
                     auto count, int goal) {
        SCOPED_TRACE(std::string(table) + " row " + index);
        auto source = events.find(std::stoi(type));
        // Leaves only this lambda on failure, so the remaining rows are still checked.
        ASSERT_NE(source, events.end()) << "nothing counts data type " << type;
        // The limit of 200 ends the loop when an event does not move its counter; the expectation
        // after it then fails instead of the test hanging.
        for (int i = 0; i < 200 && count() < goal; ++i)
            source->second();
        EXPECT_GE(count(), goal);
    };
    for (const auto& row : config_.Data<Tovu::Config::DailyMissionEvent>().GetRowList())
        reach(
            "DailyMissionEvent", row.index, row.DataType,
            [&] { return m.FindDailyTask(std::stoi(row.index))->count; }, std::stoi(row.Condition));
    // The goal is the target of the tier open now, as no achievement is claimed in this test.
    for (const auto& row : config_.Data<Tovu::Config::Achievement>().GetRowList())
        reach(
            "Achievement", row.index, row.DataType,
            [&] { return m.FindAchievement(std::stoi(row.index))->count; },
            m.AchievementTarget(std::stoi(row.index)));
    Restart();
    EXPECT_GE(Model().FindAchievement(8)->count, 3) << "the counts are stored";
}

TEST_F(Progress, ACharacterFromTheSignInCountsAsOwnedAtOnce) {
    GameDataMan& m = Model();
    m.signCount = 6;  // day 7 gives survivor 5
    auto r = m.Sign(false);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->newCharacter, 5);
    Restart();
    // The starting hitman, the starting survivor and survivor 5 from the sign-in make 3.
    const int owned = static_cast<int>(Model().hitmanDic.size() + Model().survivorDic.size());
    EXPECT_EQ(owned, 3);
    // The test does not call CountOwnedCharacters, so this count can only come from the sign-in
    // itself.
    EXPECT_EQ(Model().FindDailyTask(10)->count, owned) << "stored with the sign-in";
    EXPECT_EQ(Model().FindAchievement(8)->count, owned);
}
