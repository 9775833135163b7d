#pragma once
#include <string_view>

#include "match/MatchSetup.h"

namespace Tovu {

// What the scene flow drives in a loaded level: the match controller's start and the three
// callbacks the HUD hands back to it. Without a controller installed here the flow drives the
// level's GamePlayComp; a stand-in installed here (the flow tests' scripted level) takes its
// place while it lives.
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
