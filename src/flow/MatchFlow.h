#pragma once
#include <string_view>

#include "match/MatchSetup.h"

namespace Tovu {

// What the scene flow drives in a loaded level: the match controller's start and the three
// callbacks the HUD hands back to it. The level's controller installs itself here when it is
// created and removes itself when it goes, so the flow reaches whichever level is loaded.
class IMatchController {
public:
    virtual ~IMatchController() = default;
    virtual void GameSceneStart(std::string_view levelName, const MatchSetup& setup) = 0;
    virtual void ReadyEnd() = 0;
    virtual void TimeEnd() = 0;
    virtual void BoxOpenAllDoor() = 0;
};

namespace MatchFlow {
void SetController(IMatchController* controller);
// Removes `controller` if it is the one installed.
void ClearController(IMatchController* controller);
IMatchController* Controller();
}  // namespace MatchFlow

}  // namespace Tovu
