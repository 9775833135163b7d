#include "core/GameComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace Tovu {

void RegisterGameComponents() {
    [[maybe_unused]] Engine::ComponentRegistry& r = Engine::ComponentRegistry::Instance();
}

}  // namespace Tovu
