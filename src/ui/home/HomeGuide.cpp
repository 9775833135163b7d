#include "ui/home/HomeGuide.h"

#include "db/GameDataMan.h"

namespace Tovu::UI {

HomeGuideStep CurrentHomeGuide(const DB::GameDataMan& data) {
    const std::string& guide = data.CurrentTutorial().homeGuide;
    if (guide == "start")
        return HomeGuideStep::FirstStart;
    if (guide != "rankBox")
        return HomeGuideStep::None;
    if (!data.rankBoxs.empty())
        return HomeGuideStep::RankBox;
    // Once a match is lost the player has found the start button alone.
    return data.gameCount == data.gameWin ? HomeGuideStep::SecondStart : HomeGuideStep::None;
}

}  // namespace Tovu::UI
