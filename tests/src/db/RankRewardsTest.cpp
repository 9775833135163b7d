#include <gtest/gtest.h>

#include <array>
#include <string>

#include "CrashHarness.h"
#include "OtherProcess.h"
#include "ProgressTestSupport.h"
#include "core/Saturate.h"
#include "db/DatabaseManager.h"
#include "db/RankRewards.h"
#include "db/SideChoices.h"
#include "engine/core/Log.h"

using namespace Tovu::DB;

namespace {

// A Rank table of the given rows: id, Count, RewardDiamond, RewardCoins, RewardCharacter.
std::string Ladder(std::initializer_list<std::array<const char*, 5>> rows) {
    std::string csv =
        "id,Name,ImageHome,Image,Count,LevelImg,RewardMulCoins,RewardDiamond,RewardCoins,"
        "RewardCharacter,RewardConsumables,BoxRewardCoinsMin,BoxRewardCoinsMax,"
        "BoxRewardDiamondMin,BoxRewardDiamondMax,BoxRewardConsumables,AveC,AveD\n";
    for (const auto& r : rows)
        csv += std::string(r[0]) + ",R" + r[0] + ",rank_home_1,rank_1," + r[1] +
               ",rank_level_1,0," + r[2] + "," + r[3] + "," + r[4] + ",0,0,0,0,0,0,0,0\n";
    return csv;
}

class RankBoxes : public DbTest::ProgressTest {
protected:
    // A small ladder: rank 2 pays all three columns, 3 a survivor, 4 a hitman, 5 nothing.
    void SmallLadder() {
        SetTable("Rank", Ladder({{"1", "3", "0", "0", "0"},
                                 {"2", "3", "10", "150", "4"},
                                 {"3", "4", "0", "0", "2"},
                                 {"4", "4", "0", "0", "1006"},
                                 {"5", "5", "0", "0", "0"}}));
    }
};

}  // namespace

TEST_F(RankBoxes, AnOpenedBoxPaysEveryColumnOnceAndIsStored) {
    SmallLadder();
    GameDataMan& m = Model();
    m.rankId = 5;
    m.rankBoxs = {2, 3, 4, 5};
    m.survivorDic[2] = HeroLevelInfo(3, 2);  // rank 3's survivor is owned already

    auto two = RankRewards::OpenBox(m, 2);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->reward, (RankReward{150, 10, 4}));
    EXPECT_EQ(two->newCharacter, 4);
    EXPECT_EQ(m.coin, 150);
    EXPECT_EQ(m.diamond, 10);
    EXPECT_EQ(m.survivorDic.at(4), HeroLevelInfo(1, 1));

    // A second tap on the same box pays nothing.
    EXPECT_FALSE(RankRewards::OpenBox(m, 2));
    EXPECT_EQ(m.coin, 150);

    // An owned character adds nothing and keeps its levels; the box still closes.
    auto three = RankRewards::OpenBox(m, 3);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->newCharacter, 0);
    EXPECT_EQ(m.survivorDic.at(2), HeroLevelInfo(3, 2));
    // A hitman code (above 1000) grants that hitman.
    EXPECT_EQ(RankRewards::OpenBox(m, 4)->newCharacter, 1006);
    EXPECT_TRUE(m.hitmanDic.count(6));
    // A rank that pays nothing only closes its box.
    auto five = RankRewards::OpenBox(m, 5);
    ASSERT_TRUE(five);
    EXPECT_TRUE(five->reward.empty());
    EXPECT_TRUE(m.rankBoxs.empty());

    Restart();
    GameDataMan::Forget();
    EXPECT_EQ(Model().coin, 150);
    EXPECT_EQ(Model().diamond, 10);
    EXPECT_TRUE(Model().rankBoxs.empty());
    EXPECT_TRUE(Model().survivorDic.count(4));
    EXPECT_TRUE(Model().hitmanDic.count(6));
}

// Another program holding the file: the box is paid and closed in the model, nothing reaches the
// tap, and both are stored once the file is free. A balance at its cap stays there.
TEST_F(RankBoxes, ABoxOpenedWhileTheFileIsLockedIsStoredLater) {
    SmallLadder();
    GameDataMan& m = Model();
    m.rankBoxs = {2};
    m.coin = Tovu::kCountCap - 100;
    m.SaveAll();
    DatabaseManager::Instance().Close();  // no connection may cross the fork
    {
        DbTest::ForeignLock lock(DbFile());
        ASSERT_TRUE(lock.holding());
        Engine::LogCapture log;
        ASSERT_TRUE(RankRewards::OpenBox(m, 2));
        EXPECT_TRUE(m.HasUnsavedProgress());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Could not save the progress"));
    }
    EXPECT_EQ(m.coin, Tovu::kCountCap);
    EXPECT_TRUE(m.rankBoxs.empty());
    Pass(6);  // the retry
    EXPECT_FALSE(m.HasUnsavedProgress());
    Restart();
    GameDataMan::Forget();
    EXPECT_EQ(Model().coin, Tovu::kCountCap);
    EXPECT_EQ(Model().diamond, 10);
    EXPECT_TRUE(Model().rankBoxs.empty());
    EXPECT_TRUE(Model().survivorDic.count(4));
}

TEST_F(RankBoxes, TheShippedLadderPaysItsCharactersAndDiamonds) {
    // Ranks 6, 12 and 20 carry survivor 4 and hitmen 4 and 6 besides their coins.
    struct Case {
        int rank, coins, diamonds, character;
    };
    GameDataMan& m = Model();
    for (Case c : {Case{2, 150, 10, 0}, Case{6, 350, 15, 4}, Case{12, 650, 25, 1004},
                   Case{20, 1050, 40, 1006}, Case{27, 1400, 50, 0}})
        EXPECT_EQ(RankRewards::RewardOf(m, c.rank), (RankReward{c.coins, c.diamonds, c.character}))
            << "rank " << c.rank;
    EXPECT_EQ(RankRewards::BadgeIconKey({350, 15, 4}), 4);
    EXPECT_EQ(RankRewards::BadgeIconKey({350, 15, 0}), 1);
    EXPECT_EQ(RankRewards::BadgeIconKey({0, 15, 0}), 2);
}

TEST_F(RankBoxes, LadderStandingReadsTheTable) {
    GameDataMan& m = Model();
    struct Case {
        int rank, stars;
        float rankFill, ladderFill;
    };
    // 27 ranks: 26 steps; rank 5 needs 3 stars, the top rank 99.
    for (Case c : {Case{1, 0, 0, 0}, Case{5, 2, 2.0f / 3, (4 + 2.0f / 3) / 26}, Case{26, 6, 1, 1},
                   Case{27, 0, 0, 1}, Case{27, 99, 1, 1}}) {
        m.rankId = c.rank;
        m.rankStar = c.stars;
        const RankStanding s = RankRewards::Standing(m);
        EXPECT_NEAR(s.rankFill, c.rankFill, 1e-5) << c.rank;
        EXPECT_NEAR(s.ladderFill, c.ladderFill, 1e-5) << c.rank;
        EXPECT_EQ(s.steps, 26);
        EXPECT_EQ(s.topRankId, 27);
        EXPECT_EQ(s.nextRankId, std::min(c.rank + 1, 27));
    }
    // The oldest box is brought into view: rank 1 at the top, the last rank at the bottom.
    const RankStanding s = RankRewards::Standing(m);
    EXPECT_FLOAT_EQ(RankRewards::LadderScrollFor(1, s), 1);
    EXPECT_FLOAT_EQ(RankRewards::LadderScrollFor(14, s), 0.5f);
    EXPECT_FLOAT_EQ(RankRewards::LadderScrollFor(27, s), 0);
}

TEST_F(RankBoxes, AShorterLadderAndABadCountAreRead) {
    SetTable("Rank", Ladder({{"1", "4", "0", "x", "0"},
                             {"2", "many", "0", "0", "0"},
                             {"3", "4", "0", "0", "0"}}));
    GameDataMan& m = Model();
    m.rankId = 2;
    m.rankStar = 1;
    Engine::LogCapture log;
    const RankStanding s = RankRewards::Standing(m);
    EXPECT_EQ(s.steps, 2);
    EXPECT_FALSE(s.countValid);
    EXPECT_FLOAT_EQ(s.ladderFill, 0.5f);
    EXPECT_EQ(RankRewards::RewardOf(m, 1).coins, 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "CSV/Rank row 1: column RewardCoins"));
}

TEST_F(RankBoxes, FreeSideChoicesCountDownAndAreStoredAtOnce) {
    GameDataMan& m = Model();
    ASSERT_EQ(m.freeCharacterSelectCount, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(SideChoices::HasFree(m));
        SideChoices::Spend(m);
    }
    EXPECT_FALSE(SideChoices::HasFree(m));
    SideChoices::Spend(m);  // never below none
    EXPECT_EQ(m.freeCharacterSelectCount, 0);
    SideChoices::Add(m);
    Restart();
    GameDataMan::Forget();
    EXPECT_EQ(Model().freeCharacterSelectCount, 1);
    // A new day gives six again.
    RestartAfter(std::chrono::hours(24));
    GameDataMan::Forget();
    EXPECT_EQ(Model().freeCharacterSelectCount, 6);
}

namespace {
class RankBoxCrashSafety : public DbTest::ProgressTest {};
}  // namespace

// Opening a box killed at random moments leaves the box closed and unpaid or opened and paid.
TEST_F(RankBoxCrashSafety, OpeningKilledAtRandomPaysOnceOrNotAtAll) {
    // Snapshot n: box 2 (150 coins, 10 diamonds) opened on top of n * 1000 coins and diamonds.
    auto save = [](int n) {
        GameDataMan& m = GameDataMan::Instance();
        m.coin = n * 1000 - 150;
        m.diamond = n * 1000 - 10;
        m.rankBoxs = {2, 3 + n % 5};
        RankRewards::OpenBox(m, 2);
    };
    auto read = []() -> std::optional<int> {
        GameDataMan& m = GameDataMan::Instance();
        const int n = (m.coin + 150) / 1000;
        if (m.coin == 0 && m.diamond == 0 && m.rankBoxs.empty())
            return 0;
        if (m.coin != n * 1000 || m.diamond != n * 1000 ||
            m.rankBoxs != std::vector<int>{3 + n % 5})
            return std::nullopt;
        return n;
    };
    CrashHarness::Options o;
    o.kills = 40;
    o.seed = 13;
    CrashHarness::Stats s = CrashHarness::Run(o, save, read);
    EXPECT_EQ(s.kills, 40);
    EXPECT_GT(s.lastSnapshot, o.kills / 2) << "the children got to save between kills";
}
