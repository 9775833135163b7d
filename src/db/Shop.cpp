/*
 * Sells upgrades and characters and answers what the shop shows: levels, figures, prices and trial
 * offers. Prices are parsed strictly from the config tables, and a cell that cannot be read makes
 * the item not for sale instead of free. TryUpgrade and BuyWithDiamonds check ownership and price
 * first and then go through Pay, which takes the money, applies the purchase in memory, stores
 * both together and announces the new balance. The caller learns the outcome from a SpendResult. A
 * refused purchase changes neither the model nor the save.
 */
#include "db/Shop.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "config/ConfigMan.h"
#include "core/MsgDispatcher.h"
#include "core/Saturate.h"
#include "db/GameDataMan.h"
#include "engine/core/Log.h"
#include "services/AnalyticsEvents.h"
#include "services/AnayticsManager.h"

namespace Tovu::DB::Shop {
namespace {

const HeroLevelMap& Dic(const GameDataMan& data, const Hero& hero) {
    return hero.isSurvivor ? data.survivorDic : data.hitmanDic;
}

// The mutable twin of the overload above; it returns the model's own map, so changes through it
// reach the model directly.
HeroLevelMap& Dic(GameDataMan& data, const Hero& hero) {
    return hero.isSurvivor ? data.survivorDic : data.hitmanDic;
}

// The speed track lives in level1 and the second track in level2. Returning a reference lets an
// upgrade raise the level in place.
int& LevelOf(HeroLevelInfo& levels, Track track) {
    return track == Track::Speed ? levels.level1 : levels.level2;
}

int LevelOf(const HeroLevelInfo& levels, Track track) {
    return track == Track::Speed ? levels.level1 : levels.level2;
}

// A price cell: a whole number of at least 0, or nothing (logged with where it stands).
std::optional<int> Price(const std::string& cell, std::string_view table, const std::string& row,
                         std::string_view column) {
    int value = 0;
    const char* end = cell.data() + cell.size();
    auto [ptr, ec] = std::from_chars(cell.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12.5" and "12 " fail the end
    // check. A price of 0 is valid.
    if (ec != std::errc() || ptr != end || value < 0 || cell.empty()) {
        Engine::Log::Error(
            "CSV/{}: row {}, column {}: \"{}\" is not a price (a whole number of "
            "at least 0); not for sale",
            table, row, column, cell);
        return std::nullopt;
    }
    return value;
}

// The shop's speed figure: MoveSpeed × 64, truncated.
std::string SpeedFigure(const std::string& cell, std::string_view table, const std::string& row) {
    double v = 0;
    const char* end = cell.data() + cell.size();
    auto [ptr, ec] = std::from_chars(cell.data(), end, v);
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) {
        Engine::Log::Error("CSV/{}: row {}, column MoveSpeed: \"{}\" is not a number", table, row,
                           cell);
        return "?";
    }
    // 1.3 × 64 = 83.2 is shown as "83".
    return std::to_string(static_cast<long long>(std::trunc(v * 64)));
}

// The columns of one track's row (id, level): the figure shown and the price of reaching it.
struct LevelRow {
    // Text as shown to the player; apart from speed it is the table cell unchanged.
    std::string figure;
    // Nothing when the cell holds no valid price, even though the row itself exists.
    std::optional<int> price;
};

// The second track reads CureTime for survivors and Radius for hitmen. The result is nothing only
// when no row matches both the id and the level.
std::optional<LevelRow> RowOf(Config::ConfigMan& config, const Hero& hero, Track track, int level) {
    Config::ConfigMan& c = config;
    const std::string id = std::to_string(hero.id);
    const std::string lv = std::to_string(level);
    if (hero.isSurvivor) {
        for (const auto* row : c.Data<Config::SurvivorLevel>().FindAll_Id(id)) {
            // Levels are compared as text, so "03" in the table does not match level 3.
            if (row->Level != lv)
                continue;
            if (track == Track::Speed)
                return LevelRow{SpeedFigure(row->MoveSpeed, "SurvivorLevel", row->Index),
                                Price(row->SpeedCost, "SurvivorLevel", row->Index, "SpeedCost")};
            return LevelRow{row->CureTime,
                            Price(row->CureTimeCost, "SurvivorLevel", row->Index, "CureTimeCost")};
        }
        return std::nullopt;
    }
    for (const auto* row : c.Data<Config::HitmanLevel>().FindAll_Id(id)) {
        if (row->Level != lv)
            continue;
        if (track == Track::Speed)
            return LevelRow{SpeedFigure(row->MoveSpeed, "HitmanLevel", row->Index),
                            Price(row->SpeedCost, "HitmanLevel", row->Index, "SpeedCost")};
        return LevelRow{row->Radius,
                        Price(row->RadiusCost, "HitmanLevel", row->Index, "RadiusCost")};
    }
    return std::nullopt;
}

int& Balance(GameDataMan& data, Currency currency) {
    return currency == Currency::Coin ? data.coin : data.diamond;
}

// Keeps the order of the table rows; a row whose Id is no integer is passed over, as no character
// could be granted from it.
template <class Table>
std::vector<int> Unowned(Table& table, const HeroLevelMap& owned) {
    std::vector<int> out;
    for (const auto& row : table.GetRowList())
        if (auto id = PropertiesHelper::ParseInt(row.Id); id && !owned.count(*id))
            out.push_back(*id);
    return out;
}

}  // namespace

const char* ToString(SpendResult result) {
    switch (result) {
        case SpendResult::Done:
            return "done";
        case SpendResult::NotEnough:
            return "not enough";
        case SpendResult::MaxLevel:
            return "top level";
        case SpendResult::NotOwned:
            return "not owned";
        case SpendResult::Owned:
            return "owned";
        case SpendResult::NotForSale:
            return "not for sale";
    }
    return "?";
}

bool Owns(const GameDataMan& data, const Hero& hero) {
    return Dic(data, hero).count(hero.id) != 0;
}

// Nothing for a character that is not owned. The value comes from the row of the current level,
// whereas nextPrice comes from the row one level higher and is nothing when no further upgrade can
// be bought.
std::optional<TrackInfo> TrackOf(const GameDataMan& data, const Hero& hero, Track track) {
    auto it = Dic(data, hero).find(hero.id);
    if (it == Dic(data, hero).end())
        return std::nullopt;
    TrackInfo info;
    info.level = LevelOf(it->second, track);
    if (auto row = RowOf(data.config(), hero, track, info.level))
        info.value = row->figure;
    info.nextPrice = UpgradePrice(data, hero, track);
    return info;
}

// Nothing has several causes here: not owned, top level reached, no table row or a bad price cell.
// TryUpgrade tests the first two itself to give them their own results.
std::optional<int> UpgradePrice(const GameDataMan& data, const Hero& hero, Track track) {
    auto it = Dic(data, hero).find(hero.id);
    if (it == Dic(data, hero).end())
        return std::nullopt;
    const int level = LevelOf(it->second, track);
    if (level >= kMaxLevel)
        return std::nullopt;
    // The price of an upgrade stands in the row of the level it leads to: going from 2 to 3 costs
    // what row 3 says.
    auto row = RowOf(data.config(), hero, track, level + 1);
    if (!row) {
        Engine::Log::Error("CSV/{}: no row with Id {} and Level {}; that upgrade is not for sale",
                           hero.isSurvivor ? "SurvivorLevel" : "HitmanLevel", hero.id, level + 1);
        return std::nullopt;
    }
    return row->price;
}

bool HasAffordableUpgrade(const GameDataMan& data, const Hero& hero) {
    // Upgrades are paid in coins, so diamonds play no part here.
    for (Track track : {Track::Speed, Track::Second})
        if (auto price = UpgradePrice(data, hero, track); price && data.coin >= *price)
            return true;
    return false;
}

// Counts characters, not tracks: one whose two tracks are both affordable adds 1.
int AffordableUpgradeCount(const GameDataMan& data) {
    int count = 0;
    for (bool survivor : {true, false})
        for (const auto& [id, levels] : survivor ? data.survivorDic : data.hitmanDic)
            count += HasAffordableUpgrade(data, Hero{survivor, id}) ? 1 : 0;
    return count;
}

// `apply` may change only memory and `store` has to save what it changed. Neither is called when
// the purchase is refused. With a balance of 50, a price of 50 succeeds and leaves 0, while 51
// gives NotEnough.
SpendResult Pay(GameDataMan& data, Currency currency, int price, const std::function<void()>& apply,
                const std::function<void()>& store) {
    int& balance = Balance(data, currency);
    // A negative balance (a tampered save) covers nothing, not even a free item.
    if (price < 0)
        return SpendResult::NotForSale;
    if (balance < 0 || balance < price)
        return SpendResult::NotEnough;
    balance -= price;
    apply();
    // The balance and the purchase are stored as one unit, so that the save does not hold one
    // without the other.
    data.SaveTogether([&] {
        data.SaveMoney();
        store();
    });
    // Sent after saving, so listeners see the new balance and the finished purchase.
    MsgDispatcher::Send(MsgType::OnMoneyChanged);
    return SpendResult::Done;
}

SpendResult TryUpgrade(GameDataMan& data, const Hero& hero, Track track) {
    auto it = Dic(data, hero).find(hero.id);
    if (it == Dic(data, hero).end())
        return SpendResult::NotOwned;
    // Tested before the price, since UpgradePrice also gives nothing at the top level and the
    // player would be told that the upgrade is not for sale.
    if (LevelOf(it->second, track) >= kMaxLevel)
        return SpendResult::MaxLevel;
    auto price = UpgradePrice(data, hero, track);
    if (!price)
        return SpendResult::NotForSale;
    // The reference stays valid until the callback runs, because map entries do not move and
    // nothing is erased in between.
    HeroLevelInfo& levels = it->second;
    return Pay(
        data, Currency::Coin, *price,
        [&] {
            LevelOf(levels, track) += 1;
            data.AddTaskCount(TaskEvent::UpgradeBought);
        },
        [&] {
            // Buying an upgrade also counts towards tasks, so their progress is saved along with
            // the level.
            data.SaveCharcterLevel();
            data.SaveDailyTaskInfo();
            data.SaveAchievementTaskInfo();
        });
}

std::optional<int> DiamondPrice(const GameDataMan& data, const Hero& hero) {
    auto& c = data.config();
    const std::string id = std::to_string(hero.id);
    // Pointers into the table row that was found; both stay null when the character has no row.
    const std::string *obtain = nullptr, *cost = nullptr;
    if (hero.isSurvivor) {
        if (const auto* row = c.Data<Config::SurvivorInfo>().Find_Id(id)) {
            obtain = &row->ObtainType;
            cost = &row->UnlockCost;
        }
    } else if (const auto* row = c.Data<Config::HitmanInfo>().Find_Id(id)) {
        obtain = &row->ObtainType;
        cost = &row->UnlockCost;
    }
    // Only characters whose ObtainType is "cost" can be bought; for others the UnlockCost cell is
    // not even parsed, so it causes no error log.
    if (!obtain || *obtain != "cost")
        return std::nullopt;
    return Price(*cost, hero.isSurvivor ? "SurvivorInfo" : "HitmanInfo", id, "UnlockCost");
}

SpendResult BuyWithDiamonds(GameDataMan& data, const Hero& hero) {
    // This check has to come before paying: GrantCharacter refuses an owned character, and its
    // result is not looked at in the purchase below.
    if (Owns(data, hero))
        return SpendResult::Owned;
    auto price = DiamondPrice(data, hero);
    if (!price)
        return SpendResult::NotForSale;
    // The new character and the diamonds that paid for it are stored together.
    SpendResult r = Pay(
        data, Currency::Diamond, *price, [&] { GrantCharacter(data, hero); },
        [&] { data.SaveCharacterDic(); });
    if (r != SpendResult::Done)
        return r;
    // Reached only after a stored purchase, and after Pay has already sent OnMoneyChanged.
    MsgDispatcher::Send(MsgType::OnGetCharacter, Payload{hero.id});
    if (AnayticsManager* a = AnayticsManager::InstacceOrNull())
        a->Event(Analytics::kGetNewCharacter, std::to_string(CharacterCode(hero)));
    return r;
}

// Changes memory only; the caller has to store the character map. An owned character keeps its
// levels and gives false.
bool GrantCharacter(GameDataMan& data, const Hero& hero) {
    HeroLevelMap& dic = Dic(data, hero);
    if (dic.count(hero.id))
        return false;
    dic[hero.id] = HeroLevelInfo(1, 1);
    return true;
}

// Survivor 3 gives 3 and hitman 3 gives 1003, the same codes the rank rewards use. The saturating
// addition keeps a huge id from overflowing.
int CharacterCode(const Hero& hero) {
    return hero.isSurvivor ? hero.id : SaturatingAdd(hero.id, 1000);
}

bool SelectCharacter(GameDataMan& data, const Hero& hero) {
    if (!Owns(data, hero))
        return false;
    (hero.isSurvivor ? data.curSurvivorId : data.curHitmanId) = hero.id;
    // The argument is true for a hitman. Choosing an owned character ends the trial on that side,
    // and both facts are saved together.
    data.ClearTrial(!hero.isSurvivor);
    data.SaveTogether([&] {
        data.SaveCurSelectCharacter();
        data.SaveTryInfo();
    });
    return true;
}

TrialCandidates CandidatesFor(const GameDataMan& data) {
    auto& c = data.config();
    return {Unowned(c.Data<Config::SurvivorInfo>(), data.survivorDic),
            Unowned(c.Data<Config::HitmanInfo>(), data.hitmanDic)};
}

// `draw` is called with a lower bound and an upper bound that is not itself a usable index. With
// survivors {2, 5} and hitmen {3}, a first draw of 1 picks the survivors and a second draw of 1
// picks character 5.
std::optional<Hero> PickTrial(const GameDataMan& data, const std::function<int(int, int)>& draw) {
    TrialCandidates c = CandidatesFor(data);
    if (c.empty())
        return std::nullopt;
    // The side is drawn only when both lists have candidates; otherwise the list that is not empty
    // is used without a draw.
    bool survivor = c.hitmanIds.empty() || (!c.survivorIds.empty() && draw(0, 2) == 1);
    const std::vector<int>& ids = survivor ? c.survivorIds : c.hitmanIds;
    int i = draw(0, static_cast<int>(ids.size()));
    // A draw outside the list falls back to its first entry instead of reading past the end.
    if (i < 0 || i >= static_cast<int>(ids.size()))
        i = 0;
    return Hero{survivor, ids[static_cast<std::size_t>(i)]};
}

int AdUnlockProgress(GameDataMan& data, int survivorId) {
    // Inserts 0 for a survivor seen for the first time and returns existing progress unchanged.
    // The new entry is in memory only; nothing is saved here.
    return data.adUnlockProgressDic.try_emplace(survivorId, 0).first->second;
}

}  // namespace Tovu::DB::Shop
