#include "core/GameComponents.h"

#include "core/TimeInvoke.h"
#include "engine/core/ComponentRegistry.h"

namespace Tovu {

void RegisterGameComponents() {
    [[maybe_unused]] Engine::ComponentRegistry& r = Engine::ComponentRegistry::Instance();
    r.Register<TimeInvoke>("TimeInvoke");
}

}  // namespace Tovu
