#include "engine/core/EngineComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

void RegisterEngineComponents() {
    // Engine modules add their components here as they land (colliders, agents, renderers, UI).
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<Rigidbody>("Rigidbody");
    r.Register<BoxCollider>("BoxCollider");
    r.Register<CircleCollider>("CircleCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<NavMeshSurface>("NavMeshSurface");
    r.Register<NavMeshModifier>("NavMeshModifier");
    r.Register<NavMeshAgent>("NavMeshAgent");
}

}  // namespace Engine
