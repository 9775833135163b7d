#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace Engine {

// Where the current mesh came from.
enum class NavMeshSource {
    None,       // no floor: there is no mesh
    BakedFile,  // the scene's navigation file, fresh for its geometry
    BakedNow,   // baked at run time (no file, or one that was stale or damaged)
};

// The navigation mesh of one Engine::World (Recast bakes it, Detour's tile cache carves moving
// obstacles into it and answers queries) and the agents walking on it. See NavMeshSurface for
// what is walkable, what blocks it and when the mesh changes.
class NavigationSystem final : public System {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    int order() const override { return SystemOrder::Navigation; }
    void OnPhysics(float dt) override;
    void OnSceneLoaded(Scene& scene) override;
    void OnSceneUnloaded(const std::string& name) override;

    // Bakes the whole mesh now from the enabled surfaces and obstacles, whatever files there
    // are; false when there is no floor (the mesh is then empty and every query fails).
    bool Bake();
    // Makes the mesh anew now as a scene load does: from the scene's navigation file when it is
    // fresh for the geometry, else by baking.
    bool Rebuild();
    // Applies obstacle changes now instead of waiting for the interval.
    void FlushChanges();

    // The resource path of a scene's navigation file: "nav/<scene>.navmesh".
    static std::string BakedFilePath(std::string_view scene);
    // The current mesh's floors and fixed obstacles as a navigation file; empty without a mesh.
    std::vector<unsigned char> SaveBakedFile() const;

    bool hasMesh() const;
    NavMeshSource meshSource() const;
    int tileCount() const;
    int polygonCount() const;
    // Whole meshes made (loaded or baked), and tiles baked again since the last one because a
    // fixed obstacle changed (moving obstacles never cause one).
    int bakeCount() const { return bakeCount_; }
    int tileRebakeCount() const;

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
    void ObstacleMarksChanged();

    struct Impl;

private:
    friend class NavMeshAgent;
    Impl& impl() const { return *impl_; }
    bool Build(bool fromFile);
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
