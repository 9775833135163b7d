#include "core/GameComponents.h"

#include "core/TimeInvoke.h"
#include "engine/core/ComponentRegistry.h"
#include "services/ADManager.h"
#include "services/AnayticsManager.h"
#include "services/OfflineAdService.h"

namespace Tovu {

void RegisterGameComponents() {
    [[maybe_unused]] Engine::ComponentRegistry& r = Engine::ComponentRegistry::Instance();
    r.Register<TimeInvoke>("TimeInvoke");
    r.Register<AnayticsManager>("AnayticsManager");
    r.Register<AD::ADManager>("ADManager");
    r.Register<AD::AdvertView>("AdvertView");
}

}  // namespace Tovu
