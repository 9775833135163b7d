#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

// Walkable floor for the navigation mesh: a flat rectangle of `size` (x by z, scaled and turned
// with the object) centred on `center` in the object's space, at the object's height. A scene
// lays out its floor with one or more of these.
//
// What blocks the floor: every enabled, non-trigger collider without a Rigidbody (walls, closed
// doors, props) - its outline on the ground is cut out of the mesh, widened by the agent
// radius. A NavMeshModifier with "ignoreFromBuild" on the collider's object or any ancestor
// leaves it out (low decorations the characters walk over). Moving bodies never block. A
// NavMeshObstacle on the collider's object or an ancestor makes it a moving obstacle (doors,
// bridge blockers, boxes that go): it is carved into the mesh as a box or disc widened by the
// agent radius, cheaply, whenever it comes, goes or moves. Any other obstacle is fixed: it is
// baked in, and a change to it bakes the tiles under it again, which costs far more.
//
// The mesh is made when a scene loads or unloads and whenever a surface comes or goes. A scene
// with a navigation file ("nav/<scene>.navmesh", written by tools/navbake, target assets_nav)
// whose floors and fixed obstacles match its own loads that instead of baking; a stale or
// damaged file is reported and the mesh is baked. Obstacle changes are applied at most every
// `rebuildInterval` seconds. Baking depends only on the geometry, so it gives the same mesh
// every time.
//
// Scene fields: "size", "center", and the bake settings below (the first enabled surface's
// settings apply to the whole mesh).
class NavMeshSurface : public Component {
public:
    Vector3 size{10, 0, 10};
    Vector3 center{0, 0, 0};
    float agentRadius = 0.4f;  // clearance kept from obstacles and floor edges
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.3f;
    float cellSize = 0.1f;  // horizontal voxel size: smaller is finer and slower
    float cellHeight = 0.1f;
    int tileSize = 48;  // cells per tile side
    float rebuildInterval = 0.2f;

    void Load(FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;
};

// Marks a part of the scene the navigation mesh bake leaves out.
class NavMeshModifier : public Component {
public:
    bool ignoreFromBuild = true;
    void Load(FieldReader& fields) override;
};

// Marks the obstacle colliders on its object and below it as moving: carved, never baked.
class NavMeshObstacle : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
