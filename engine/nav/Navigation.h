#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace Engine {

// The navigation mesh of one Engine::World (Recast bakes it, Detour answers queries) and the
// agents walking on it. See NavMeshSurface for what is walkable and when the mesh is rebuilt.
class NavigationSystem final : public System {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    int order() const override { return SystemOrder::Navigation; }
    void OnPhysics(float dt) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloaded(const std::string& name) override;

    // Bakes the whole mesh now from the enabled surfaces and obstacles; false when there is no
    // floor (the mesh is then empty and every query fails).
    bool Bake();
    // Rebuilds the tiles under obstacle changes now instead of waiting for the interval.
    void FlushChanges();

    bool hasMesh() const;
    int tileCount() const;
    int polygonCount() const;
    int bakeCount() const { return bakeCount_; }

    // Half size of the box searched around a point to find the mesh under or near it.
    Vector3 queryExtents{3.0f, 4.0f, 3.0f};

    // The mesh point nearest `position` within `maxDistance` on the ground.
    bool SamplePosition(const Vector3& position, float maxDistance, Vector3& result) const;
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const;

    // Called by the components.
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    void AddSurface(NavMeshSurface& surface);
    void RemoveSurface(NavMeshSurface& surface);

    struct Impl;

private:
    friend class NavMeshAgent;
    Impl& impl() const { return *impl_; }
    void EnsureMesh();
    void UpdateAgent(NavMeshAgent& agent, float dt);
    void Separate(float dt);

    World& world_;
    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshSurface*> surfaces_;
    bool fullRebuild_ = true;
    int bakeCount_ = 0;
};

}  // namespace Engine
