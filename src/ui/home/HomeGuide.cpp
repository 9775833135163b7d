#include "ui/home/HomeGuide.h"

#include "db/GameDataMan.h"

namespace Tovu::UI {

HomeGuideStep CurrentHomeGuide(const DB::GameDataMan& data) {
    if (data.gameWin == 2)
        return HomeGuideStep::FirstStart;
    if (data.gameWin == 3 && !data.rankBoxs.empty())
        return HomeGuideStep::RankBox;
    if (data.gameWin == 3 && data.gameCount == 3)
        return HomeGuideStep::SecondStart;
    return HomeGuideStep::None;
}

}  // namespace Tovu::UI
