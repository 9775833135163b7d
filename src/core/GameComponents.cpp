#include "core/GameComponents.h"

#include "core/TimeInvoke.h"
#include "engine/core/ComponentRegistry.h"
#include "services/AnayticsManager.h"

namespace Tovu {

void RegisterGameComponents() {
    [[maybe_unused]] Engine::ComponentRegistry& r = Engine::ComponentRegistry::Instance();
    r.Register<TimeInvoke>("TimeInvoke");
    r.Register<AnayticsManager>("AnayticsManager");
}

}  // namespace Tovu
