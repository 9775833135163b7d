#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0;  // along the ray's ground direction
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // on the ground plane
    GameObject& gameObject() const { return collider->gameObject(); }
};

// A static, non-trigger collider as the ground's obstacle: `id` names it for as long as it is
// registered, and `stamp` changes whenever it appears or moves on the ground.
struct GroundObstacle {
    const Collider* collider = nullptr;
    std::uint32_t id = 0;
    std::uint64_t stamp = 0;
};

// The physics world of one Engine::World, on Box2D. Each frame, before Update: bodies whose
// transforms were moved (by code, tweens or navigation agents) are placed where their transforms
// say, the world steps, dynamic bodies write their motion back, and trigger contacts that began
// or ended are delivered to every component of both objects (ends first, then beginnings, in a
// fixed order). A contact that ends because a collider was disabled reports its exit too; one
// that ends because a collider was destroyed reports nothing, as there is no collider left to
// name.
class PhysicsSystem final : public System {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    int order() const override { return SystemOrder::Physics; }
    void OnPhysics(float dt) override;

    // The nearest non-trigger collider along a horizontal ray. The direction is flattened onto
    // the ground; colliders containing the origin are not hit.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 RaycastHit& hit) const;
    // Where a ray cast can hit `c` now: its shape's bounds on the ground as the casts see it
    // (x, z). False when no cast can hit it (a trigger, or not in the world), so a caller can
    // skip the rays that cannot reach it.
    bool RayBounds(const Collider& c, GroundRect& out) const;

    // Static, non-trigger colliders: the obstacles of the ground (appended to `out`).
    // obstacleRevision changes whenever one appears, goes or moves on the ground.
    void CollectObstacles(std::vector<GroundObstacle>& out) const;
    std::uint64_t obstacleRevision() const;

    int velocityIterations = 8;
    int positionIterations = 3;

    // Called by the components.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Attach(Collider& c);
    void Detach(Collider& c);
    void Attach(Rigidbody& rb);
    void Detach(Rigidbody& rb);
    Rigidbody* AttachedBody(const Collider& c) const;
    void ApplySettings(Rigidbody& rb);
    Vector3 GetVelocity(const Rigidbody& rb) const;
    void SetVelocity(Rigidbody& rb, const Vector3& v);
    float GetSpin(const Rigidbody& rb) const;
    void SetSpin(Rigidbody& rb, float radiansPerSecond);
    void AddForce(Rigidbody& rb, const Vector3& force, ForceMode mode);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

namespace Physics {
// Ray casts in the current world (see PhysicsSystem::Raycast).
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit);
bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance);
}  // namespace Physics

}  // namespace Engine
