#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tovu::DB {

class GameDataMan;

// The character shop's side of the progress model: the two upgrade tracks and their prices,
// buying characters, choosing the selected one, and the pick of a trial offer. Every spend
// follows one pattern: the balance is compared with the price, a short balance changes
// nothing, otherwise the price is taken, the purchase applied, the balance and the purchase
// are stored in one transaction (a kill leaves the save from before or after, never between),
// and OnMoneyChanged is sent. The message goes after the store: its handler saves the balances
// alone, which must never land ahead of what they paid for.
namespace Shop {

inline constexpr int kMaxLevel = 5;

// A character of one side, by its id in SurvivorInfo or HitmanInfo.
struct Hero {
    bool isSurvivor = true;
    int id = 0;
    bool operator==(const Hero&) const = default;
};

// Track 1 is the move speed (HeroLevelInfo.level1) of both sides; track 2 (level2) is the
// hitman's scouting range and the survivor's healing speed.
enum class Track { Speed = 1, Second = 2 };

enum class Currency { Coin, Diamond };

enum class SpendResult {
    Done,        // paid, applied and stored
    NotEnough,   // the balance is below the price (or negative): nothing changed
    MaxLevel,    // the track is at its top level
    NotOwned,    // an upgrade of a character the side does not own
    Owned,       // a purchase of a character the side owns already
    NotForSale,  // no table row, no sound price, or not sold for that currency
};
const char* ToString(SpendResult result);

// What one track of an owned character shows: its level, the stat value at that level as the
// shop prints it (move speed × 64 truncated; range or healing time as written), and the price
// of the next level, none at the top or when the table holds no sound price for it.
struct TrackInfo {
    int level = 0;
    std::string value;
    std::optional<int> nextPrice;
};

bool Owns(const GameDataMan& data, const Hero& hero);
// The track of an owned character; nothing when the side does not own it.
std::optional<TrackInfo> TrackOf(const GameDataMan& data, const Hero& hero, Track track);
// The price of the track's next level: the cost column of the level row (id, level + 1). A
// cell that is not a whole number of at least 0 is logged with its row and column and sells
// nothing.
std::optional<int> UpgradePrice(const GameDataMan& data, const Hero& hero, Track track);
// An owned character with a track below the top whose next price the coins cover.
bool HasAffordableUpgrade(const GameDataMan& data, const Hero& hero);
// Owned characters of both sides with an affordable upgrade, each counted once.
int AffordableUpgradeCount(const GameDataMan& data);

// The one spending pattern: pays `price` in `currency` when the balance covers it, runs
// `apply`, then stores the balances and whatever `store` writes in one transaction and sends
// OnMoneyChanged. A store that fails is kept by the model and stored whole with its next save.
SpendResult Pay(GameDataMan& data, Currency currency, int price, const std::function<void()>& apply,
                const std::function<void()>& store);

// Buys the track's next level with coins; it is counted into the upgrade tasks, stored with it.
SpendResult TryUpgrade(GameDataMan& data, const Hero& hero, Track track);

// The diamond price of a character the shop sells for diamonds (ObtainType "cost"): its
// UnlockCost. Nothing for other characters or a cell that is not a whole number of at least 0.
std::optional<int> DiamondPrice(const GameDataMan& data, const Hero& hero);
// Buys the character with diamonds: it joins the side at levels 1 and 1, stored with the
// diamonds it cost, then OnGetCharacter goes out with the id and "BasePlay - GetNewCharacter"
// is reported with its character code.
SpendResult BuyWithDiamonds(GameDataMan& data, const Hero& hero);

// Adds a character at levels 1 and 1 unless the side owns it; true when it was added. Storing
// is the caller's, with what paid for it.
bool GrantCharacter(GameDataMan& data, const Hero& hero);
// A survivor id up to 1000, a hitman id plus 1000 above.
int CharacterCode(const Hero& hero);

// An owned character becomes its side's selection; that side's trial ends, and both are stored
// together (an ended trial left in the save would come back at the next start). False, and
// nothing changes, for a character the side does not own.
bool SelectCharacter(GameDataMan& data, const Hero& hero);

// The characters a trial may offer: the rows of each side the player does not own, in table
// order.
struct TrialCandidates {
    std::vector<int> survivorIds;
    std::vector<int> hitmanIds;
    bool empty() const { return survivorIds.empty() && hitmanIds.empty(); }
};
TrialCandidates CandidatesFor(const GameDataMan& data);
// The pick of an offer: the side with candidates, or a draw of [0, 2) when both have some (0
// the hitman, 1 the survivor), then a uniform index into that side's list. Nothing when the
// player owns every character. `draw(a, b)` is an integer draw in [a, b).
std::optional<Hero> PickTrial(const GameDataMan& data, const std::function<int(int, int)>& draw);

// The rewarded videos watched towards unlocking a survivor by video (kept in memory only); the
// entry is made at 0 when there is none.
int AdUnlockProgress(GameDataMan& data, int survivorId);

}  // namespace Shop
}  // namespace Tovu::DB
