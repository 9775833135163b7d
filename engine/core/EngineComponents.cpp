#include "engine/core/EngineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {

void RegisterEngineComponents() {
    // Engine modules add their components here as they land (colliders, agents, renderers, UI).
    [[maybe_unused]] ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<ParticleSystem>("ParticleSystem");
}

}  // namespace Engine
