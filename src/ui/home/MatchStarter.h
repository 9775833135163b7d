#pragma once
#include <functional>

#include "match/MatchSetup.h"

namespace Tovu::UI {

// How the home screen starts a match: the scene flow installs its level loader here when it
// starts (the home screen sits below the flow and cannot call it by name).
namespace MatchStarter {
using Starter = std::function<void(const MatchParams&)>;
void Install(Starter starter);
void Uninstall();
// Starts a match with `params`; false (logged) when no flow is there to start it.
bool Start(const MatchParams& params);
}  // namespace MatchStarter

}  // namespace Tovu::UI
