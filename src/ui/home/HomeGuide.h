#pragma once

namespace Tovu::DB {
class GameDataMan;
}

namespace Tovu::UI {

// The tutorial step the home screen shows for the player's progress, as the tutorial stage of
// the next level asks ("homeGuide").
enum class HomeGuideStep {
    None,
    FirstStart,   // "start": the start button (back from the second tutorial win)
    RankBox,      // "rankBox" with a rank box waiting: the rank button
    SecondStart,  // "rankBox", the box opened and no match lost yet: the start button again
};

HomeGuideStep CurrentHomeGuide(const DB::GameDataMan& data);

}  // namespace Tovu::UI
