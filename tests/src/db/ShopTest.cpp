/*
 * Checks what the shop may take and give: upgrades for coins, characters for diamonds, trial
 * offers, selection and unlock progress by video. The spending tests set a balance, store it with
 * SaveAll(), call Shop, and then Restart() so that the comparison is with the save and not with
 * memory. One fixture records the messages a purchase sends. The other runs purchases that are
 * killed part way, using snapshot functions that encode a number in the save and read it back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CrashHarness.h"
#include "ProgressTestSupport.h"
#include "core/MsgDispatcher.h"
#include "db/Shop.h"

using namespace Tovu::DB;
using Shop::Hero;
using Shop::SpendResult;
using Shop::Track;

namespace {

// Fixture that listens for the money and character messages and keeps them in the order they
// arrive, so a test can check which were sent and how often.
class ShopModel : public DbTest::ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        for (auto type : {Tovu::MsgType::OnMoneyChanged, Tovu::MsgType::OnGetCharacter})
            Tovu::MsgDispatcher::Register(type, handler_);
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to be unregistered before the fixture is
        // destroyed; otherwise a later message would call into a dead object.
        for (auto type : {Tovu::MsgType::OnMoneyChanged, Tovu::MsgType::OnGetCharacter})
            Tovu::MsgDispatcher::UnRegister(type, handler_);
        ProgressTest::TearDown();
    }
    // Adds up the progress of every daily task driven by bought upgrades. Each listed index is
    // dereferenced, so each needs an entry in the daily record.
    int UpgradeTaskCount() {
        int total = 0;
        for (int index : Model().dailyMissionType[TaskEvent::UpgradeBought])
            total += Model().FindDailyTask(index)->count;
        return total;
    }

    std::vector<Tovu::MsgType> sent_;
    std::vector<int> gotIds_;
    // The closure sees the payload but not the message type, so it tells the two apart by content:
    // empty means money changed, otherwise the first value is the character id. Registering a
    // third type here would file it under one of these two.
    Tovu::MsgHandler handler_ = Tovu::MsgHandler::Closure([this](const Tovu::Payload& p) {
        if (p.empty()) {
            sent_.push_back(Tovu::MsgType::OnMoneyChanged);
        } else {
            sent_.push_back(Tovu::MsgType::OnGetCharacter);
            gotIds_.push_back(p.Get<int>(0));
        }
    });
};

// The first member is the side, true for a survivor and false for a hitman; the second is the id
// on that side.
const Hero kSurvivor1{true, 1};

}  // namespace

// Survivor 1's speed track: level 4 to 5 costs 1500 coins (SurvivorLevel, Id 1, Level 5).
TEST_F(ShopModel, UpgradeSpendsExactlyTheTablePriceOrNothing) {
    // Only the first level, speed, may move; the second stays 3. At level 4 the price is 1500, so
    // 2000 leaves 500 and 1499 buys nothing. Level 5 is the top, so even 99999 coins are refused
    // with MaxLevel, not NotEnough.
    struct Case {
        const char* name;
        int coins;
        int level;
        SpendResult result;
        int coinsAfter;
        int levelAfter;
    } cases[] = {
        {"enough", 2000, 4, SpendResult::Done, 500, 5},
        {"exactly enough", 1500, 4, SpendResult::Done, 0, 5},
        {"short by one", 1499, 4, SpendResult::NotEnough, 1499, 4},
        {"cap reached", 99999, 5, SpendResult::MaxLevel, 99999, 5},
        // The load repairs the balance to 0; nothing was bought with it.
        {"tampered negative balance", -2147483647, 1, SpendResult::NotEnough, 0, 1},
        {"first level", 200, 1, SpendResult::Done, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameDataMan& m = Model();
        m.coin = c.coins;
        m.survivorDic[1] = HeroLevelInfo(c.level, 3);
        // Storing the starting point matters for the refused cases: the restart below then shows
        // that the refusal left the save as it was.
        m.SaveAll();
        // The save is not emptied between cases, so earlier upgrades may still be counted; only
        // the difference is checked.
        const int tasksBefore = UpgradeTaskCount();
        sent_.clear();

        EXPECT_EQ(Shop::TryUpgrade(m, kSurvivor1, Track::Speed), c.result);
        const bool done = c.result == SpendResult::Done;
        EXPECT_EQ(sent_.size(), done ? 1u : 0u) << "OnMoneyChanged once per spend";
        EXPECT_EQ(UpgradeTaskCount(), tasksBefore + (done ? 1 : 0));

        Restart();  // what was stored, not just what the model holds
        EXPECT_EQ(Model().coin, c.coinsAfter);
        EXPECT_EQ(Model().survivorDic.at(1), HeroLevelInfo(c.levelAfter, 3));
        EXPECT_EQ(UpgradeTaskCount(), tasksBefore + (done ? 1 : 0));
    }
}

TEST_F(ShopModel, TracksShowTheirTableFiguresAndNextPrices) {
    GameDataMan& m = Model();
    // Speed is at level 2 and the second track at level 5, the top. One hero thus shows both a
    // track with a next price and one without.
    m.hitmanDic[2] = HeroLevelInfo(2, 5);
    auto speed = Shop::TrackOf(m, Hero{false, 2}, Track::Speed);
    auto scope = Shop::TrackOf(m, Hero{false, 2}, Track::Second);
    ASSERT_TRUE(speed && scope);
    EXPECT_EQ(speed->value, "224");  // 3.50 × 64
    EXPECT_EQ(speed->nextPrice, 800);
    EXPECT_EQ(scope->value, "8.0");  // as written
    EXPECT_EQ(scope->nextPrice, std::nullopt) << "no price past the top level";
    EXPECT_FALSE(Shop::TrackOf(m, Hero{false, 3}, Track::Speed)) << "not owned";
    EXPECT_EQ(Shop::TryUpgrade(m, Hero{false, 3}, Track::Speed), SpendResult::NotOwned);
}

TEST_F(ShopModel, ABadPriceCellSellsNothing) {
    // The price of a step stands in the row of the level it leads to, so both tracks at level 1
    // read the Level 2 row. It holds -200, which would add coins if it were charged, and 2x0,
    // which is no number.
    SetTable("SurvivorLevel",
             "Index,Id,Level,MoveSpeed,CureTime,Health,SpeedCost,CureTimeCost\n"
             "1,1,1,3.00,8.0,100,0,0\n"
             "2,1,2,3.15,7.0,100,-200,2x0\n");
    GameDataMan& m = Model();
    m.coin = 1000;
    for (Track t : {Track::Speed, Track::Second}) {
        EXPECT_EQ(Shop::UpgradePrice(m, kSurvivor1, t), std::nullopt);
        EXPECT_EQ(Shop::TryUpgrade(m, kSurvivor1, t), SpendResult::NotForSale);
    }
    EXPECT_EQ(m.coin, 1000);
    EXPECT_EQ(m.survivorDic.at(1), HeroLevelInfo(1, 1));
}

TEST_F(ShopModel, TheBadgeCountsEachAffordableCharacterOnce) {
    GameDataMan& m = Model();
    m.hitmanDic[2] = HeroLevelInfo(5, 5);    // full: never counted
    m.survivorDic[2] = HeroLevelInfo(1, 1);  // both tracks at 400
    m.coin = 399;
    EXPECT_EQ(Shop::AffordableUpgradeCount(m), 2) << "survivor 1 and hitman 1 at 200";
    m.coin = 400;
    // Both of survivor 2's tracks come within reach at 400, yet the count rises by one, from 2 to
    // 3.
    EXPECT_EQ(Shop::AffordableUpgradeCount(m), 3);
    m.coin = 199;
    EXPECT_EQ(Shop::AffordableUpgradeCount(m), 0);
    // Set in memory with no load in between, so the count itself has to cope with a negative
    // balance.
    m.coin = -500;
    EXPECT_EQ(Shop::AffordableUpgradeCount(m), 0);
}

// Sold for diamonds: survivors 3 (300) and 6 (500), hitmen 3 (400) and 5 (300). Survivor 2 is
// unlocked by video; survivor 1 is owned from the start. The save lives on from case to case.
TEST_F(ShopModel, DiamondPurchaseStoresTheCharacterWithItsPrice) {
    // The order of the rows matters: "bought before" is refused as Owned only because the first
    // row bought survivor 3 and the save was kept.
    struct Case {
        const char* name;
        int diamonds;
        Hero hero;
        SpendResult result;
        int diamondsAfter;
    } cases[] = {
        {"exactly enough", 300, {true, 3}, SpendResult::Done, 0},
        {"enough", 1000, {false, 5}, SpendResult::Done, 700},
        {"short by one", 499, {true, 6}, SpendResult::NotEnough, 499},
        // The load repairs the balance to 0; nothing was bought with it.
        {"tampered negative balance", -1, {false, 3}, SpendResult::NotEnough, 0},
        {"owned already", 1000, {true, 1}, SpendResult::Owned, 1000},
        {"bought before", 1000, {true, 3}, SpendResult::Owned, 1000},
        {"not sold for diamonds", 1000, {true, 2}, SpendResult::NotForSale, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        GameDataMan& m = Model();
        m.diamond = c.diamonds;
        m.SaveAll();
        sent_.clear();
        gotIds_.clear();
        // Must be read before the purchase. Afterwards the character should be owned if it was
        // already or if the purchase went through, and in no other case.
        const bool ownedBefore = Shop::Owns(m, c.hero);

        EXPECT_EQ(Shop::BuyWithDiamonds(m, c.hero), c.result);
        const bool done = c.result == SpendResult::Done;
        if (done) {
            // The order is part of the check: the money message comes first, then the one with the
            // new character's id.
            EXPECT_EQ(sent_,
                      (std::vector{Tovu::MsgType::OnMoneyChanged, Tovu::MsgType::OnGetCharacter}));
            EXPECT_EQ(gotIds_, std::vector{c.hero.id});
        } else {
            EXPECT_TRUE(sent_.empty());
        }
        Restart();
        EXPECT_EQ(Model().diamond, c.diamondsAfter);
        EXPECT_EQ(Shop::Owns(Model(), c.hero), ownedBefore || done);
        if (done) {
            const HeroLevelMap& dic = c.hero.isSurvivor ? Model().survivorDic : Model().hitmanDic;
            EXPECT_EQ(dic.at(c.hero.id), HeroLevelInfo(1, 1));
        }
    }
}

TEST_F(ShopModel, TrialPickOffersOnlyWhatThePlayerLacks) {
    GameDataMan& m = Model();
    // These replace the random draw over a range that includes a and excludes b: one gives the
    // lowest value, the other the highest.
    auto first = [](int a, int) { return a; };
    auto last = [](int, int b) { return b - 1; };

    // Survivors 2 to 6 and only hitman 6 unowned: a hitman offer always names hitman 6.
    for (int id = 1; id <= 5; ++id)
        m.hitmanDic[id] = HeroLevelInfo(1, 1);
    // The same draw picks the side and then the id: the lowest value leads to the hitmen, the
    // highest to the survivors and the last id among them.
    EXPECT_EQ(Shop::PickTrial(m, first), (Hero{false, 6}));
    EXPECT_EQ(Shop::PickTrial(m, last), (Hero{true, 6}));
    auto c = Shop::CandidatesFor(m);
    EXPECT_EQ(c.survivorIds, (std::vector{2, 3, 4, 5, 6}));
    EXPECT_EQ(c.hitmanIds, std::vector{6});

    // Every hitman owned: only survivors, whatever the side draw says.
    m.hitmanDic[6] = HeroLevelInfo(1, 1);
    // With this draw the offer was a hitman above; now that side has no candidates, so it moves to
    // the first survivor still lacking.
    EXPECT_EQ(Shop::PickTrial(m, first), (Hero{true, 2}));
    // Everything owned: no offer.
    for (int id = 2; id <= 6; ++id)
        m.survivorDic[id] = HeroLevelInfo(1, 1);
    EXPECT_EQ(Shop::PickTrial(m, first), std::nullopt);
}

// Choosing an owned character ends that side's trial, and the end is stored: it used to come
// back at the next start.
TEST_F(ShopModel, SelectingAnOwnedCharacterEndsItsSidesTrialForGood) {
    GameDataMan& m = Model();
    m.survivorDic[2] = HeroLevelInfo(1, 1);
    // The flag here is the reverse of the one in Hero: false starts a survivor's trial and true a
    // hitman's, as the checks on survivorTry and hitManTry show.
    m.StartTrial(false, 4);
    m.StartTrial(true, 3);
    EXPECT_FALSE(Shop::SelectCharacter(m, Hero{true, 5})) << "not owned";
    // A refused selection must leave the running trial alone.
    EXPECT_EQ(m.survivorTry.heroId, 4);

    EXPECT_TRUE(Shop::SelectCharacter(m, Hero{true, 2}));
    EXPECT_EQ(m.survivorTry.heroId, 0);
    EXPECT_EQ(m.survivorTryTimer, -1);
    EXPECT_EQ(m.hitManTry.heroId, 3) << "the other side keeps its trial";
    Restart();
    EXPECT_EQ(Model().curSurvivorId, 2);
    EXPECT_EQ(Model().survivorTry.heroId, 0);
    EXPECT_EQ(Model().hitManTry.heroId, 3);
}

TEST_F(ShopModel, VideoUnlockProgressStartsAtZero) {
    GameDataMan& m = Model();
    EXPECT_EQ(Shop::AdUnlockProgress(m, 2), 0);
    // Asking for the progress also creates the entry, with 0 in it.
    EXPECT_EQ(m.adUnlockProgressDic.count(2), 1u);
    m.adUnlockProgressDic[2] = 2;
    EXPECT_EQ(Shop::AdUnlockProgress(m, 2), 2);
    // A hitman's code is 1000 plus the id and a survivor's is the id alone, so the sides do not
    // clash. This is not the row id of heroLevels, where survivor 4 would be 2004.
    EXPECT_EQ(Shop::CharacterCode(Hero{false, 2}), 1002);
    EXPECT_EQ(Shop::CharacterCode(Hero{true, 4}), 4);
}

namespace {

class ShopCrashSafety : public DbTest::ProgressTest {};

// Snapshot n of an upgrade: survivor 1's second track bought from 1 + n % 4, leaving n coins;
// survivor 2's levels (changed in memory only) ride along with the store.
void BuyUpgradeSnapshot(int n) {
    GameDataMan& m = GameDataMan::Instance();
    const int level = 1 + n % 4;
    m.survivorDic[1] = HeroLevelInfo(1, level);
    // The level must be set first, as the price depends on it. It is at most 4, so there is a next
    // level and a price to dereference. For n = 6 the second level goes from 3 to 4 and 6 coins
    // remain.
    m.coin = *Shop::UpgradePrice(m, kSurvivor1, Track::Second) + n;
    if (Shop::TryUpgrade(m, kSurvivor1, Track::Second) != SpendResult::Done)
        ADD_FAILURE() << "upgrade " << n << " refused";
}

std::optional<int> ReadUpgradeSnapshot() {
    GameDataMan& m = GameDataMan::Instance();
    const int n = m.coin;
    // No coins and untouched levels mean that no upgrade has been stored yet, which counts as
    // snapshot 0.
    if (n == 0 && m.survivorDic.at(1) == HeroLevelInfo(1, 1))
        return 0;
    // The coins give n and the level must agree with it. Neighbouring snapshots differ in n % 4,
    // so 6 coins beside level 3, left by snapshot 5, would give no value and expose a torn save.
    return m.survivorDic.at(1) == HeroLevelInfo(1, 2 + n % 4) ? std::optional<int>(n)
                                                              : std::nullopt;
}

// Snapshot n of a diamond purchase: survivor 3 bought for 300 leaving n diamonds; survivor 1's
// speed level, set to 1 + n % 5 beforehand, is stored with the new character.
void BuyCharacterSnapshot(int n) {
    GameDataMan& m = GameDataMan::Instance();
    // Without this the second purchase onwards would be refused as Owned.
    m.survivorDic.erase(3);
    m.survivorDic[1] = HeroLevelInfo(1 + n % 5, 1);
    m.diamond = 300 + n;
    if (Shop::BuyWithDiamonds(m, Hero{true, 3}) != SpendResult::Done)
        ADD_FAILURE() << "purchase " << n << " refused";
}

std::optional<int> ReadCharacterSnapshot() {
    GameDataMan& m = GameDataMan::Instance();
    const int n = m.diamond;
    if (n == 0 && !m.survivorDic.count(3))
        return 0;
    // Diamonds left over without survivor 3 would be the money of a purchase whose character was
    // lost, so no snapshot fits.
    if (!m.survivorDic.count(3) || m.survivorDic.at(3) != HeroLevelInfo(1, 1))
        return std::nullopt;
    return m.survivorDic.at(1) == HeroLevelInfo(1 + n % 5, 1) ? std::optional<int>(n)
                                                              : std::nullopt;
}

}  // namespace

// A spend killed at random moments leaves the save from before it or after it, never the
// money of one and the purchase of the other.
TEST_F(ShopCrashSafety, ASpendKilledAtRandomLandsWholeOrNotAtAll) {
    struct Case {
        // Plain function pointers cannot carry the fixture, which is why the snapshot functions
        // reach the model through GameDataMan::Instance().
        const char* name;
        void (*save)(int);
        std::optional<int> (*read)();
    } cases[] = {{"upgrade", BuyUpgradeSnapshot, ReadUpgradeSnapshot},
                 {"diamond purchase", BuyCharacterSnapshot, ReadCharacterSnapshot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Puts a complete save in place first, so a kill before any spend still leaves something
        // for the reader to judge.
        GameDataMan::Instance().SaveAll();
        CrashHarness::Options o;
        o.kills = 80;
        o.seed = 17;
        CrashHarness::Stats s = CrashHarness::Run(o, c.save, c.read);
        EXPECT_EQ(s.kills, o.kills);
        // With 80 kills the last snapshot must be above 40; a run in which hardly anything was
        // bought would prove nothing.
        EXPECT_GT(s.lastSnapshot, o.kills / 2) << "the children got to spend between kills";
    }
}
