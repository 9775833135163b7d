#pragma once

namespace Tovu::DB {
class GameDataMan;
}

namespace Tovu::UI {

// The tutorial step the home screen shows for the player's progress.
enum class HomeGuideStep {
    None,
    FirstStart,   // back from the second tutorial win: the start button, for the hitman tutorial
    RankBox,      // back from the third win with a rank box waiting: the rank button
    SecondStart,  // the third win's box opened, no match lost yet: the start button again
};

HomeGuideStep CurrentHomeGuide(const DB::GameDataMan& data);

}  // namespace Tovu::UI
