/*
 * Fills the shared component registry with the engine's own types, then lets the UI module add its
 * own. It has to run before any scene or template using these types is built, because the builder
 * logs an unknown type and skips that component.
 */
#include "engine/core/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMotion.h"
#include "engine/ui/UiComponents.h"

namespace Engine {

void RegisterEngineComponents() {
    ComponentRegistry& r = ComponentRegistry::Instance();
    // The string is what definition files write as "type", so changing one breaks the files that
    // use it. Registering a name again replaces its factory.
    r.Register<Rigidbody>("Rigidbody");
    r.Register<BoxCollider>("BoxCollider");
    r.Register<CircleCollider>("CircleCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<NavMeshSurface>("NavMeshSurface");
    r.Register<NavMeshModifier>("NavMeshModifier");
    r.Register<NavMeshObstacle>("NavMeshObstacle");
    r.Register<NavMeshAgent>("NavMeshAgent");
    r.Register<Animator>("Animator");
    r.Register<AudioSource>("AudioSource");
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<ProceduralMotion>("ProceduralMotion");
    UI::RegisterUiComponents();
}

}  // namespace Engine
