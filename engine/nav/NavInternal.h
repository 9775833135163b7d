#pragma once
// Detour state shared by the navigation system and its agents (kept out of public headers).
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>
#include <recastnavigation/DetourTileCache.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/Physics.h"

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

// The tile cache's scratch for rebuilding one tile: one block, reset before each tile, so a
// rebuild allocates nothing but the tile it hands to the mesh.
struct TileScratch final : dtTileCacheAlloc {
    std::vector<unsigned char> buffer;
    std::size_t top = 0;
    bool exhausted = false;
    void reset() override { top = 0; }
    void* alloc(const size_t size) override;
    void free(void*) override {}
};

// Marks the walkable polygons of rebuilt tiles for the query filter, and gives them a bounding
// volume tree as baked tiles always had.
struct TilePolyFlags final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                 unsigned short* polyFlags) override;
};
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
    // An obstacle collider the tile cache carves into the mesh, in up to kCarveParts pieces.
    static constexpr int kCarveParts = 6;
    struct Carved {
        std::uint32_t id = 0;
        std::uint64_t stamp = 0;
        dtObstacleRef refs[kCarveParts] = {};
        int count = 0;
        GroundRect bounds;  // as carved, margin included
    };
    // An obstacle collider of the world now, sorted by id (scratch of a change pass).
    struct Current {
        GroundObstacle obstacle;
        bool carved = false;
    };

    Impl();
    ~Impl();
    void FreeDetour();  // the Detour objects and what they carve; settings and floors stay
    void FreeMesh();
    // Settings, floors and the tile grid from the enabled surfaces; false when there is no
    // floor. `scene` names the scene of the first surface.
    bool CollectFloors(const std::vector<NavMeshSurface*>& surfaces, std::string& scene);
    // The world's obstacle colliders, sorted by id, each told carved or fixed.
    void CollectCurrent(World& world);
    bool MakeBaked(const Current& c, NavDetail::BakedObstacle& out) const;
    // The scene's navigation file when it is there and fresh for the input just collected; a
    // stale, damaged or unreadable one is reported.
    bool ReadFreshFile(const std::string& path, NavDetail::NavMeshFileData& file);
    bool CreateMesh();
    bool BakeAllTiles();
    bool AddLayers(std::vector<std::vector<unsigned char>>& layers);
    bool AddLayer(NavDetail::LayerData& layer);
    // Carves every current moving obstacle and builds every tile.
    void CarveAndBuildAll();
    // Brings the mesh in line with the world's obstacles now.
    void ApplyChanges(World& world);
    void RebakeTiles(const std::vector<GroundRect>& rects);

    // Tile-cache requests, queued in batches the cache can take (it holds 64 requests and 64
    // tiles to rebuild at a time).
    bool AddCarved(Carved& c, const Collider& collider);
    void RemoveCarved(Carved& c);
    void MakeRoomFor(int tiles);
    void Settle();
    void BuildUntouched(const std::vector<char>& wanted);

    int PolygonCount() const;

    NavDetail::BakeSettings settings;
    float rebuildInterval = 0.2f;
    NavDetail::NavGrid grid;
    std::vector<NavDetail::NavFloor> floors;
    std::vector<NavDetail::BakedObstacle> baked;  // what the layers hold, sorted by id
    std::vector<Carved> carved;                   // sorted by id
    std::vector<Current> current;
    std::vector<Carved> nextCarved;
    std::vector<NavDetail::BakedObstacle> nextBaked;
    std::vector<GroundObstacle> obstacleScratch;
    std::vector<GroundRect> dirtyRects;
    std::vector<char> touched;  // compressed tiles rebuilt by queued requests, by index
    std::vector<NavDetail::LayerData> layerScratch;
    int queuedRequests = 0, queuedTiles = 0;
    std::uint64_t inputHash = 0;
    NavMeshSource source = NavMeshSource::None;
    int tileRebakes = 0;

    NavDetail::TileBaker baker;
    NavDetail::PlainLayerCompressor compressor;
    NavDetail::TileScratch scratch;
    NavDetail::TilePolyFlags polyFlags;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtTileCache* cache = nullptr;
    dtQueryFilter filter;
    std::uint64_t meshSerial = 0;
    std::uint64_t tileRevision = 0;
    std::uint64_t seenObstacleRevision = 0;
    bool changesPending = false;
    double lastTileRebuild = -1e9;
    // Query scratch, so that per-frame work allocates nothing.
    dtPolyRef polys[NavDetail::kMaxPath];
    float straight[NavDetail::kMaxStraight * 3];
    unsigned char straightFlags[NavDetail::kMaxStraight];
    dtPolyRef straightRefs[NavDetail::kMaxStraight];
};

}  // namespace Engine
