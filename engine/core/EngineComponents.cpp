#include "engine/core/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiComponents.h"

namespace Engine {

void RegisterEngineComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    r.Register<Rigidbody>("Rigidbody");
    r.Register<BoxCollider>("BoxCollider");
    r.Register<CircleCollider>("CircleCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<NavMeshSurface>("NavMeshSurface");
    r.Register<NavMeshModifier>("NavMeshModifier");
    r.Register<NavMeshAgent>("NavMeshAgent");
    r.Register<Animator>("Animator");
    r.Register<AudioSource>("AudioSource");
    UI::RegisterUiComponents();
}

}  // namespace Engine
