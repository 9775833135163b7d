#pragma once
#include "engine/core/Component.h"

namespace Tovu {

// Marks an exit: hidden until the gates open, it holds the trigger named "GameEnd" and the
// children that form the escape effect.
class ExitComp : public Engine::Component {};

}  // namespace Tovu
