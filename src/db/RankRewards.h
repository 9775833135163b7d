#pragma once
#include <optional>

namespace Tovu::DB {

class GameDataMan;

// What one rank's reward box holds: every non-zero reward column of its Rank row.
struct RankReward {
    int coins = 0;
    int diamonds = 0;
    int character = 0;  // a character code: survivor id, or hitman id + 1000; 0 = none
    bool empty() const { return coins == 0 && diamonds == 0 && character == 0; }
    bool operator==(const RankReward&) const = default;
};

// A box that was opened and what it paid.
struct RankBoxOpened {
    int rankId = 0;
    RankReward reward;
    // The box's character was not owned before and now is (0 when none was granted); the
    // caller reports it to analytics as "BasePlay - GetNewCharacter".
    int newCharacter = 0;
};

// Where the player stands on the ladder, for the home badge and the ladder view.
struct RankStanding {
    int rankId = 1;
    int stars = 0;
    int starsNeeded = 0;  // the rank's Count; 0 when it is not a positive number
    bool countValid = false;
    int nextRankId = 1;  // the rank after this one, this one at the top
    int topRankId = 1;
    int steps = 0;  // ranks to climb from the first to the top: rows - 1
    // Stars within the rank, 0..1.
    float rankFill = 0;
    // The whole ladder, 0 at the first rank and 1 at the top.
    float ladderFill = 0;
};

namespace RankRewards {

// The reward of rank `rankId` in the model's Rank table; empty when the table has no such row. A
// cell that is not a number is logged with its row and column and pays nothing.
RankReward RewardOf(const GameDataMan& data, int rankId);
// The icon key of a reward as the badge shows the next rank's: the character when there is one,
// else coins, else diamonds (1 coins, 2 diamonds, otherwise the character code).
int BadgeIconKey(const RankReward& reward);

bool HasBox(const GameDataMan& data, int rankId);
// The oldest unopened box, 0 when none waits.
int OldestBox(const GameDataMan& data);

// Opens the waiting box of `rankId`: adds every non-zero column (a character already owned adds
// nothing), removes the box, and stores the balances, the characters and the boxes in one
// transaction, so a crash leaves either the closed box or the paid one. Nothing when no box of
// that rank waits (a second tap).
std::optional<RankBoxOpened> OpenBox(GameDataMan& data, int rankId);

RankStanding Standing(const GameDataMan& data);
// The vertical scroll position (1 the top, 0 the bottom) that brings rank `rankId` of a ladder
// drawn from the first rank at the top into view.
float LadderScrollFor(int rankId, const RankStanding& standing);

}  // namespace RankRewards
}  // namespace Tovu::DB
