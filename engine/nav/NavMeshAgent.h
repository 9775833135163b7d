#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class NavigationSystem;

enum class NavMeshPathStatus {
    PathComplete,  // ends at the requested point (projected onto the mesh)
    PathPartial,   // the point cannot be reached: ends at the nearest reachable point
    PathInvalid,   // no mesh near the start or the target
};

// A path over the navigation mesh: corners from the start to the end, both included.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    float Length() const;
};

// Moves its object over the navigation mesh. Each frame, before physics, an agent with a path
// that is not stopped walks its corridor at `speed`, turns towards where it goes (when
// `updateRotation`) and stops within `stoppingDistance` of the path's end, where the path is
// finished (hasPath false). The agent owns its object's position while enabled: moving the
// transform from outside slides the agent there over the mesh. Paths are computed at once, so
// `pathPending` is never true after a call returns.
//
// A destination off the mesh is projected onto it (within NavigationSystem::queryExtents);
// when it cannot be reached the path ends at the nearest reachable point, and that point
// becomes `destination`. SetDestination and CalculatePath agree on both.
//
// Scene fields: "speed", "radius", "height", "stoppingDistance", "baseOffset", "angularSpeed",
// "updateRotation", "isStopped", "avoidOthers".
class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;  // metres per second along the path
    float radius = 0.5f;
    float height = 2.0f;
    float stoppingDistance = 0;
    float baseOffset = 0;      // height of the object above the mesh
    float angularSpeed = 720;  // degrees per second when turning to face the way it walks
    bool updateRotation = true;
    // A stopped agent keeps its path and destination but does not walk; Move still works.
    bool isStopped = false;
    // While walking a path, step aside from other agents closer than the sum of the radii
    // (keeping to the right when they are ahead). Agents that stand, are stopped or are moved
    // by Move are never pushed: the walker gives way.
    bool avoidOthers = true;

    bool SetDestination(const Vector3& target);
    const Vector3& destination() const { return destination_; }
    // Clears the path; the agent stays where it is.
    void ResetPath();
    // A relative move over the mesh: walls and mesh edges stop it and it slides along them.
    void Move(const Vector3& delta);
    // Computes a path from the agent's position without following it.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
    // Puts the agent at the mesh point nearest `position`; false when there is none near.
    bool Warp(const Vector3& position);

    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return status_; }
    // The corners still ahead, starting at the agent's position.
    const NavMeshPath& path() const { return path_; }
    // Along the path to its end while there is one; once arrived, the distance left to the
    // destination; infinity when no destination is known or the end lies beyond the corners
    // the agent can see.
    float remainingDistance() const { return remaining_; }
    Vector3 velocity() const { return velocity_; }
    Vector3 nextPosition() const;
    bool isOnNavMesh() const;

    void Load(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;
    friend struct NavAgentOps;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Vector3 destination_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};
    NavMeshPath path_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    float remaining_ = INFINITY;
    bool hasPath_ = false;
    bool registered_ = false;
};

}  // namespace Engine
