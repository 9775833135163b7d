#pragma once
// Detour state shared by the navigation system and its agents (kept out of public headers).
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/Recast.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Collider.h"

namespace Engine {

namespace NavDetail {
inline constexpr int kMaxPath = 256;      // polygons in a corridor
inline constexpr int kMaxCorners = 32;    // corners an agent looks ahead
inline constexpr int kMaxStraight = 256;  // corners of a computed path
inline constexpr unsigned short kWalkFlag = 1;

inline Vector3 FromDt(const float* p) {
    return Vector3(p[0], p[1], p[2]);
}
inline float Dist2D(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace NavDetail

struct NavMeshAgent::Impl {
    dtPathCorridor corridor;
    Vector3 pos{0, 0, 0};     // on the mesh
    std::uint32_t stamp = 0;  // transform change stamp last written or seen
    std::uint64_t meshSerial = 0;
    std::uint64_t tileRevision = 0;
    bool onMesh = false;
    bool destinationKnown = false;
    float cornerVerts[NavDetail::kMaxCorners * 3];
    unsigned char cornerFlags[NavDetail::kMaxCorners];
    dtPolyRef cornerPolys[NavDetail::kMaxCorners];
};

struct NavigationSystem::Impl {
    struct Settings {
        float agentRadius = 0.4f, agentHeight = 2, agentMaxClimb = 0.3f;
        float cellSize = 0.1f, cellHeight = 0.1f;
        int tileSize = 48;
        float rebuildInterval = 0.2f;
    };
    struct Floor {
        Vector3 corners[4];
        GroundRect bounds;
    };
    struct Obstacle {
        float verts[(GroundPolygon::kMaxPoints * 2 + 8) * 3];
        int count = 0;
        GroundRect bounds;
    };

    Impl();
    ~Impl();
    void FreeMesh();
    bool BakeAll(World& world, const std::vector<NavMeshSurface*>& surfaces);
    void CollectObstacles(World& world);
    unsigned char* BuildTile(int tx, int tz, int& dataSize);
    void RebuildTiles(World& world);
    int PolygonCount() const;

    rcContext ctx{false};
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    Settings settings;
    std::vector<Floor> floors;
    std::vector<Obstacle> obstacles;
    std::vector<const Collider*> obstacleScratch;
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0;
    std::uint64_t meshSerial = 0;
    std::uint64_t tileRevision = 0;
    std::uint64_t seenObstacleRevision = 0;
    std::vector<GroundRect> pendingRects;
    std::vector<char> dirtyTiles;
    double lastTileRebuild = -1e9;
    // Query scratch, so that per-frame work allocates nothing.
    dtPolyRef polys[NavDetail::kMaxPath];
    float straight[NavDetail::kMaxStraight * 3];
    unsigned char straightFlags[NavDetail::kMaxStraight];
    dtPolyRef straightRefs[NavDetail::kMaxStraight];
};

}  // namespace Engine
