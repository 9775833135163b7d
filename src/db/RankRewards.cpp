/*
 * Pays out the reward boxes a player holds for ranks and works out the position on the rank
 * ladder. Rewards come from the text cells of the Rank table, while the boxes, balances and owned
 * characters live in GameDataMan. OpenBox changes that model first and then stores the changed
 * parts together. Standing gathers the ladder figures, and LadderScrollFor uses its step count to
 * place a rank in the view.
 */
#include "db/RankRewards.h"

#include <algorithm>

#include "config/ConfigMan.h"
#include "core/Saturate.h"
#include "db/GameDataMan.h"
#include "db/PropertiesHelper.h"
#include "engine/core/Log.h"

namespace Tovu::DB::RankRewards {
namespace {

const Config::Rank::Row* Row(const GameDataMan& data, int rankId) {
    return data.config().Data<Config::Rank>().Find_id(std::to_string(rankId));
}

// A reward cell of a Rank row as an integer; a cell that is not one pays nothing.
int Cell(const Config::Rank::Row& row, const std::string& text, std::string_view column) {
    if (auto v = PropertiesHelper::ParseInt(text))
        return *v;
    Engine::Log::Warning("CSV/Rank row {}: column {} holds \"{}\", not an integer; using 0", row.id,
                         column, text);
    return 0;
}

// Adds the character of a reward code unless it is owned; true when it was added.
bool Grant(GameDataMan& data, int code) {
    // Codes above 1000 are hitmen: 1003 is hitman 3, while 5 is survivor 5. try_emplace leaves the
    // levels of an owned character untouched.
    HeroLevelMap& owned = code > 1000 ? data.hitmanDic : data.survivorDic;
    const int id = code > 1000 ? code - 1000 : code;
    return owned.try_emplace(id, HeroLevelInfo(1, 1)).second;
}

}  // namespace

RankReward RewardOf(const GameDataMan& data, int rankId) {
    const Config::Rank::Row* row = Row(data, rankId);
    if (!row)
        return {};
    return {Cell(*row, row->RewardCoins, "RewardCoins"),
            Cell(*row, row->RewardDiamond, "RewardDiamond"),
            Cell(*row, row->RewardCharacter, "RewardCharacter")};
}

int BadgeIconKey(const RankReward& reward) {
    if (reward.character != 0)
        return reward.character;
    // A reward without character and coins gives 2, even when its diamonds are 0 as well.
    return reward.coins != 0 ? 1 : 2;
}

bool HasBox(const GameDataMan& data, int rankId) {
    return std::find(data.rankBoxs.begin(), data.rankBoxs.end(), rankId) != data.rankBoxs.end();
}

int OldestBox(const GameDataMan& data) {
    return data.rankBoxs.empty() ? 0 : data.rankBoxs.front();
}

std::optional<RankBoxOpened> OpenBox(GameDataMan& data, int rankId) {
    auto box = std::find(data.rankBoxs.begin(), data.rankBoxs.end(), rankId);
    if (box == data.rankBoxs.end())
        return std::nullopt;
    // The returned reward keeps the raw cells: a negative amount shows there although 0 was paid,
    // and an owned character shows there while newCharacter stays 0.
    RankBoxOpened opened;
    opened.rankId = rankId;
    opened.reward = RewardOf(data, rankId);
    // A negative cell is a table fault; it never takes from the player.
    data.coin = AddToCount(data.coin, std::max(0, opened.reward.coins));
    data.diamond = AddToCount(data.diamond, std::max(0, opened.reward.diamonds));
    if (opened.reward.character > 0 && Grant(data, opened.reward.character))
        opened.newCharacter = opened.reward.character;
    // Only this one entry goes, so a rank listed twice still has a box waiting.
    data.rankBoxs.erase(box);
    data.SaveTogether([&] {
        if (opened.newCharacter)
            data.SaveCharacterDic();
        data.SaveRankReward();
    });
    return opened;
}

RankStanding Standing(const GameDataMan& data) {
    const auto& ranks = data.config().Data<Config::Rank>();
    RankStanding s;
    s.rankId = data.rankId;
    s.stars = data.rankStar;
    s.topRankId = std::max(1, data.MaxRankId());
    s.steps = std::max(0, static_cast<int>(ranks.NumRows()) - 1);
    s.nextRankId = std::min(s.rankId + 1, s.topRankId);
    if (const Config::Rank::Row* row = Row(data, s.rankId)) {
        if (auto count = PropertiesHelper::ParseInt(row->Count); count && *count > 0) {
            s.starsNeeded = *count;
            s.countValid = true;
        }
    }
    // The countValid test also keeps a Count of 0 out of the division.
    const float within =
        s.countValid ? std::clamp(static_cast<float>(s.stars) / s.starsNeeded, 0.0f, 1.0f) : 0.0f;
    s.rankFill = within;
    // With 11 rows there are 10 steps; rank 3 with 2 of 4 stars gives (2 + 0.5) / 10 = 0.25. A
    // table with at most one row has nothing to climb and shows as full.
    s.ladderFill =
        s.steps > 0 ? std::clamp((static_cast<float>(s.rankId - 1) + within) / s.steps, 0.0f, 1.0f)
                    : 1.0f;
    return s;
}

// With 10 steps, rank 1 gives 1, rank 6 gives 0.5 and rank 11 gives 0.
float LadderScrollFor(int rankId, const RankStanding& standing) {
    if (standing.steps <= 0)
        return 1.0f;
    return std::clamp(1.0f - static_cast<float>(rankId - 1) / standing.steps, 0.0f, 1.0f);
}

}  // namespace Tovu::DB::RankRewards
