#include "engine/core/EngineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiComponents.h"

namespace Engine {

void RegisterEngineComponents() {
    // Engine modules add their components here as they land (colliders, agents, renderers, UI).
    [[maybe_unused]] ComponentRegistry& r = ComponentRegistry::Instance();
    UI::RegisterUiComponents();
}

}  // namespace Engine
