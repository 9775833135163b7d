#pragma once

namespace Tovu::DB {

class GameDataMan;

// The day's free choices of the side to play (the model's freeCharacterSelectCount). Each change
// is stored at once with the day it belongs to, so quitting before the next match neither gives
// a spent choice back nor loses one a video paid for.
namespace SideChoices {

bool HasFree(const GameDataMan& data);
// A match started with a side pinned uses one choice; the count never goes below 0.
void Spend(GameDataMan& data);
// A watched video pays one choice.
void Add(GameDataMan& data);

}  // namespace SideChoices
}  // namespace Tovu::DB
