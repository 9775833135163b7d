/*
 * Makes a navigation mesh from floors and obstacles, keeps it current as they change, and answers
 * point and path queries on it. A full build gathers the input, fills the tile cache from a file
 * or by baking, then carves moving obstacles and builds the mesh tiles. Later changes are found by
 * comparing the current obstacles with those last used, both sorted by id, so that just the
 * affected tiles are redone. Carve requests are counted against the cache's limits and worked off
 * in Settle. Queries first make a full rebuild that is still due.
 */
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMath.h"

namespace Engine {

using namespace NavDetail;

namespace {

constexpr int kMaxObstacles = 1024;  // pieces of moving obstacles carved at once
constexpr int kCacheRequests = 64;   // what dtTileCache queues between updates
// Detour's list of tiles to rebuild has a fixed length of 64 and drops what goes beyond it, so
// MakeRoomFor settles the cache before the queued requests can touch more.
constexpr int kCacheTilesPerUpdate = 64;

// One modifier with the flag set, on the object or any ancestor, is enough; a modifier further
// down with the flag off does not override it.
bool IgnoredByBake(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (auto* m = t->gameObject().GetComponent<NavMeshModifier>())
            if (m->ignoreFromBuild)
                return true;
    return false;
}

// Only an enabled mark counts, so switching one off turns the colliders below it into fixed
// obstacles at the next collection, unless another mark covers them.
bool MarkedMoving(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (auto* o = t->gameObject().GetComponent<NavMeshObstacle>())
            if (o->enabled())
                return true;
    return false;
}

// Compares corner by corner in stored order, with a tolerance of 0.0001 per coordinate. The same
// outline started at another corner counts as different, which costs a bake but gives no wrong
// mesh.
bool SameOutline(const BakedObstacle& a, const BakedObstacle& b) {
    if (a.count != b.count)
        return false;
    for (int i = 0; i < a.count * 3; ++i)
        if (std::fabs(a.verts[i] - b.verts[i]) > 1e-4f)
            return false;
    return true;
}

// The smallest number of bits whose power of two is at least `v`: 5 gives 3, 8 gives 3, and 0 and
// 1 give 0.
int CeilLog2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v)
        ++bits;
    return bits;
}

// A carved obstacle in Detour's terms: the collider widened by the clearance, with rounded
// corners as the bake's erosion gives them. A box is the union of two boxes (widened along one
// axis each) and four discs at its corners; a circle is one disc.
struct CarvePart {
    bool box = true;
    // For a box, `center` is the middle on all three axes; for a disc it is the middle of the
    // bottom face, as Detour's cylinders stand on their position. `half` is filled for boxes only.
    float center[3], half[3];
    float yaw = 0, radius = 0, height = 0;
    GroundRect bounds;  // exactly as the cache bounds it (dtTileCache::getObstacleBounds)
};
struct CarveShape {
    // A box collider fills six entries and a round one fills one, so the capacity must be at least
    // six.
    CarvePart parts[NavigationSystem::Impl::kCarveParts];
    int count = 0;
    GroundRect bounds;
};

// Works on the ground plane: the `y` of the ground shape's points is the world's z. The result
// depends on the settings and the grid, so both must be current before the call.
CarveShape ShapeOf(const Collider& c, const BakeSettings& s, const NavGrid& g) {
    PhysicsDetail::GroundShape gs = PhysicsDetail::ComputeGroundShape(c);
    CarveShape out;
    const float margin = s.carveMargin();
    // Taller than anything walkable, so every floor under it is cut.
    const float bottom = g.bmin[1] - 1, top = g.bmax[1] + 1;
    auto disc = [&](float x, float z, float r) {
        CarvePart& p = out.parts[out.count++];
        p.box = false;
        p.center[0] = x;
        p.center[1] = bottom;
        p.center[2] = z;
        p.radius = r;
        p.height = top - bottom;
        p.bounds = {x - r, z - r, x + r, z + r};
    };
    if (gs.kind != Collider::Shape::Kind::Box) {
        disc(gs.center.x, gs.center.y, gs.radius + margin);
    } else {
        // Local x runs along (cos, -sin) on the ground and local z along (sin, cos).
        const float cs = std::cos(gs.yaw), sn = std::sin(gs.yaw);
        auto box = [&](float hx, float hz) {
            CarvePart& p = out.parts[out.count++];
            // Its box test measures from a cell's corner rather than its centre: half a cell
            // back puts the box where the collider is.
            p.center[0] = gs.center.x - s.cellSize * 0.5f;
            p.center[1] = (bottom + top) * 0.5f;
            p.center[2] = gs.center.y - s.cellSize * 0.5f;
            p.half[0] = hx;
            p.half[1] = (top - bottom) * 0.5f;
            p.half[2] = hz;
            p.yaw = gs.yaw;
            // Covers the box at any yaw by taking 1.41 for the root of two: halves of 2 and 1
            // reach 2.82 both ways. A more exact factor would no longer match the cache's own
            // bounds, and with them the tiles AddCarved expects.
            const float reach = 1.41f * std::max(hx, hz);
            p.bounds = {p.center[0] - reach, p.center[2] - reach, p.center[0] + reach,
                        p.center[2] + reach};
        };
        // With halves of 2 by 1 and a margin of 0.5 these are 2.5 by 1 and 2 by 1.5. Together they
        // form a cross that leaves the corners open for the discs.
        box(gs.half.x + margin, gs.half.y);
        box(gs.half.x, gs.half.y + margin);
        // The signs choose the four corners, which are then turned by the yaw: at a quarter turn
        // (cosine 0, sine 1) local (1, 0) lands at one less in z.
        for (float lx : {-gs.half.x, gs.half.x})
            for (float lz : {-gs.half.y, gs.half.y})
                disc(gs.center.x + lx * cs + lz * sn, gs.center.y - lx * sn + lz * cs,
                     margin - s.cellSize * 0.5f);
    }
    // Starts from the first part, which both branches above provide.
    out.bounds = out.parts[0].bounds;
    for (int i = 1; i < out.count; ++i) {
        const GroundRect& b = out.parts[i].bounds;
        out.bounds = {std::min(out.bounds.minX, b.minX), std::min(out.bounds.minZ, b.minZ),
                      std::max(out.bounds.maxX, b.maxX), std::max(out.bounds.maxZ, b.maxZ)};
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- tile cache helpers

void* NavDetail::TileScratch::alloc(const size_t size) {
    // Rounds each request up to 16 bytes, so that blocks start at multiples of 16 from the
    // buffer's start: 20 takes 32 and 32 stays 32. Blocks are cut off one after another by moving
    // `top`.
    const std::size_t aligned = (size + 15) & ~std::size_t{15};
    // Detour sees a failed allocation and gives up the tile; the flag stays set so that Settle can
    // report it later.
    if (buffer.size() - top < aligned) {
        exhausted = true;
        return nullptr;
    }
    void* p = buffer.data() + top;
    top += aligned;
    return p;
}

// Detour calls this for each tile before it makes the mesh data. Polygons in other areas get no
// flag, and since the query filter demands the walk flag, searches pass them over.
void NavDetail::TilePolyFlags::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                       unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i)
        polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? kWalkFlag : 0;
    // The tile cache leaves the tree off by default; without it a nearest-polygon search tests a
    // tile's polygons one by one.
    params->buildBvTree = true;
}

// ---------------------------------------------------------------- building

NavigationSystem::Impl::Impl() {
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
    floors.reserve(8);
    baked.reserve(128);
    nextBaked.reserve(128);
    carved.reserve(64);
    nextCarved.reserve(64);
    current.reserve(256);
    obstacleScratch.reserve(256);
    dirtyRects.reserve(64);
}

// Runs while the scratch, compressor and flag members still exist, which the cache refers to by
// pointer.
NavigationSystem::Impl::~Impl() {
    FreeMesh();
}

// Keeps the grid and the fixed obstacles, because Build starts again from them after a refused
// file. FreeMesh drops those as well.
void NavigationSystem::Impl::FreeDetour() {
    if (cache)
        dtFreeTileCache(cache);
    if (query)
        dtFreeNavMeshQuery(query);
    if (mesh)
        dtFreeNavMesh(mesh);
    cache = nullptr;
    query = nullptr;
    mesh = nullptr;
    carved.clear();
    // The counts belong to the cache just freed; left over, they would make a new one seem partly
    // full.
    queuedRequests = queuedTiles = 0;
    source = NavMeshSource::None;
}

void NavigationSystem::Impl::FreeMesh() {
    FreeDetour();
    grid.tilesX = grid.tilesZ = 0;
    baked.clear();
}

bool NavigationSystem::Impl::CollectFloors(const std::vector<NavMeshSurface*>& surfaces,
                                           std::string& scene) {
    floors.clear();
    // Gives the settings and the scene name. It stays the first enabled surface even when its own
    // rectangle is skipped for having no area, as long as another floor remains.
    NavMeshSurface* first = nullptr;
    for (NavMeshSurface* s : surfaces) {
        if (!s->isActiveAndEnabled())
            continue;
        if (!first)
            first = s;
        NavFloor f;
        const Transform& t = s->transform();
        float hx = s->size.x * 0.5f, hz = s->size.z * 0.5f;
        const Vector3 local[4] = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
        // Begins inside out, so the first corner sets all four sides. The bounds follow the world
        // axes: a 10 by 10 floor turned by 45 degrees has bounds about 14.1 wide, while `corners`
        // keeps the real rectangle.
        f.bounds = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (int i = 0; i < 4; ++i) {
            f.corners[i] = t.TransformPoint(s->center + local[i]);
            f.bounds.minX = std::min(f.bounds.minX, f.corners[i].x);
            f.bounds.maxX = std::max(f.bounds.maxX, f.corners[i].x);
            f.bounds.minZ = std::min(f.bounds.minZ, f.corners[i].z);
            f.bounds.maxZ = std::max(f.bounds.maxZ, f.corners[i].z);
        }
        if (f.bounds.maxX - f.bounds.minX < 1e-3f || f.bounds.maxZ - f.bounds.minZ < 1e-3f) {
            Log::Warning("navigation floor on \"{}\" has no area; size is [{}, {}]",
                         s->gameObject().name(), s->size.x, s->size.z);
            continue;
        }
        floors.push_back(f);
    }
    if (floors.empty())
        return false;
    Scene* sc = first->gameObject().scene();
    scene = sc ? sc->name() : std::string();

    BakeSettings& st = settings;
    // Limited here once more because the fields are public and can change after loading. The
    // clamped values are the ones baked, hashed and saved: a tileSize of 300 becomes 248, one of 8
    // becomes 16.
    st.agentRadius = std::max(0.0f, first->agentRadius);
    st.agentHeight = std::max(0.1f, first->agentHeight);
    st.agentMaxClimb = std::max(0.0f, first->agentMaxClimb);
    st.cellSize = std::max(0.02f, first->cellSize);
    st.cellHeight = std::max(0.02f, first->cellHeight);
    // A tile-cache layer is at most 255 cells wide.
    st.tileSize = std::clamp(first->tileSize, 16, 248);
    rebuildInterval = std::max(0.0f, first->rebuildInterval);
    grid.Compute(st, floors);
    return true;
}

// Needs `inputHash` and the grid of the current scene, so floors and obstacles must be collected
// first. A missing file is passed over silently; an unreadable, damaged or stale one is logged. On
// false the caller bakes.
bool NavigationSystem::Impl::ReadFreshFile(const std::string& path, NavMeshFileData& file) {
    if (!Resources::Resolve(path, {""}))
        return false;  // no file: baking is expected
    std::string problem;
    auto bytes = Resources::LoadBytes(path, &problem);
    if (!bytes) {
        Log::Warning("navigation file {} cannot be read ({}); baking the mesh now", path, problem);
        return false;
    }
    if (!ReadNavMeshFile(*bytes, file, problem)) {
        Log::Warning("navigation file {} is damaged ({}); baking the mesh now", path, problem);
        return false;
    }
    // The tile counts are compared too: the layers were checked against the file's grid, and their
    // tile positions must also fit the grid in use.
    if (file.inputHash != inputHash || file.grid.tilesX != grid.tilesX ||
        file.grid.tilesZ != grid.tilesZ) {
        Log::Warning(
            "navigation file {} is stale: the scene's floors or fixed obstacles changed since it "
            "was baked; baking the mesh now (regenerate it: cmake --build --preset dev --target "
            "assets_nav)",
            path);
        return false;
    }
    return true;
}

// The id and stamp are kept so ApplyChanges can match this entry later. On false there is no
// usable outline and the callers drop the obstacle.
bool NavigationSystem::Impl::MakeBaked(const Current& c, BakedObstacle& out) const {
    out.id = c.obstacle.id;
    out.stamp = c.obstacle.stamp;
    // Half a cell wider, so that a wall thinner than a cell still covers a cell centre.
    return MakeBakedObstacle(c.obstacle.collider->Footprint(), settings.cellSize * 0.5f, out);
}

// Lists the obstacles that count now and decides for each whether it is carved or baked. The grid
// must be ready, since that choice depends on how many tiles an obstacle covers.
void NavigationSystem::Impl::CollectCurrent(World& world) {
    current.clear();
    obstacleScratch.clear();
    if (auto* physics = world.FindSystem<PhysicsSystem>())
        physics->CollectObstacles(obstacleScratch);
    for (const GroundObstacle& o : obstacleScratch) {
        const GameObject& go = o.collider->gameObject();
        if (IgnoredByBake(go))
            continue;
        Current c{o, MarkedMoving(go)};
        if (c.carved) {
            // The tile cache carves an obstacle into at most 8 tiles; a larger one is baked.
            int x0, z0, x1, z1;
            CarveShape shape = ShapeOf(*o.collider, settings, grid);
            // Counts the tiles of the whole widened shape: 2 by 4 tiles is 8 and still carved, 3
            // by 3 is 9 and baked.
            if (grid.TileRange(shape.bounds, 0, x0, z0, x1, z1) &&
                (x1 - x0 + 1) * (z1 - z0 + 1) > DT_MAX_TOUCHED_TILES) {
                Log::Warning(
                    "moving obstacle \"{}\" spans more navigation tiles than can be "
                    "carved; it is baked as a fixed one",
                    go.name());
                c.carved = false;
            }
        }
        current.push_back(c);
    }
    // ApplyChanges walks this list side by side with the previous ones and would miss matches
    // without the order. The stored obstacles take their order from here as well.
    std::sort(current.begin(), current.end(),
              [](const Current& a, const Current& b) { return a.obstacle.id < b.obstacle.id; });
}

bool NavigationSystem::Impl::CreateMesh() {
    const int tiles = grid.tilesX * grid.tilesZ * kMaxLayers;
    // Detour's 32-bit polygon reference leaves 22 bits for tile and polygon numbers together. For
    // 300 slots, 9 bits give 512 tiles and the other 13 give 8192 polygons per tile. Capping at 14
    // keeps at least 256 polygons per tile; a grid needing more than 16384 slots is refused below.
    const int tileBits = std::min(14, CeilLog2(static_cast<unsigned>(tiles)));
    if ((1 << tileBits) < tiles) {
        Log::Error("navigation floor too large: {} x {} tiles; raise tileSize or cellSize",
                   grid.tilesX, grid.tilesZ);
        return false;
    }
    mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    rcVcopy(params.orig, grid.bmin);
    params.tileWidth = grid.tileWorld;
    params.tileHeight = grid.tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("navigation mesh could not be set up");
        return false;
    }
    query = dtAllocNavMeshQuery();
    // The 4096 are search nodes. A path search that uses them up returns the best way found so
    // far, which CalculatePath then reports as partial.
    if (!query || dtStatusFailed(query->init(mesh, 4096))) {
        Log::Error("navigation query could not be set up");
        return false;
    }
    dtTileCacheParams tcp{};
    // The same origin and tile size as the mesh above, so a tile has the same x and y numbers in
    // both; RebakeTiles relies on that when it removes tiles.
    rcVcopy(tcp.orig, grid.bmin);
    tcp.cs = settings.cellSize;
    tcp.ch = settings.cellHeight;
    tcp.width = settings.tileSize;
    tcp.height = settings.tileSize;
    tcp.walkableHeight = settings.agentHeight;
    tcp.walkableRadius = settings.agentRadius;
    tcp.walkableClimb = settings.agentMaxClimb;
    tcp.maxSimplificationError = 1.3f;
    tcp.maxTiles = tiles;
    tcp.maxObstacles = kMaxObstacles;
    // Enough for the layer, its regions, contours and polygons at any tile size.
    scratch.buffer.resize(static_cast<size_t>(64 * settings.tileSize * settings.tileSize));
    // The cache keeps these three pointers for its whole life.
    cache = dtAllocTileCache();
    if (!cache || dtStatusFailed(cache->init(&tcp, &scratch, &compressor, &polyFlags))) {
        Log::Error("navigation tile cache could not be set up");
        return false;
    }
    // One mark per tile slot of the cache, not per grid tile: a grid tile can take several slots,
    // one for each layer.
    touched.assign(static_cast<size_t>(tiles), 0);
    return true;
}

// With the free-data flag the cache frees the bytes when the tile goes. On failure it has not
// taken them, so `layer` must still own them, and the release waits for success.
bool NavigationSystem::Impl::AddLayer(LayerData& layer) {
    if (dtStatusFailed(
            cache->addTile(layer.data.get(), layer.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
        return false;
    layer.data.release();  // the cache owns it now
    return true;
}

bool NavigationSystem::Impl::BakeAllTiles() {
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx) {
            // A tile that cannot be baked leaves a gap and the rest goes on; a layer the cache
            // refuses ends the whole build.
            if (!baker.Bake(settings, grid, floors, baked, tx, tz, layerScratch))
                Log::Warning("navigation tile ({}, {}) could not be baked", tx, tz);
            for (LayerData& l : layerScratch)
                if (!AddLayer(l))
                    return false;
        }
    return true;
}

bool NavigationSystem::Impl::AddLayers(std::vector<std::vector<unsigned char>>& layers) {
    for (auto& bytes : layers) {
        LayerData l;
        // The cache frees its layers with Detour's allocator, so the bytes are copied into memory
        // from there instead of being handed over from the vector.
        l.data.reset(static_cast<unsigned char*>(dtAlloc(bytes.size(), DT_ALLOC_PERM)));
        if (!l.data)
            return false;
        std::copy(bytes.begin(), bytes.end(), l.data.get());
        l.size = static_cast<int>(bytes.size());
        if (!AddLayer(l))
            return false;
    }
    return true;
}

// To be called before each request is queued. With 62 tiles waiting, an obstacle that touches 4
// would make 66, so the queue is worked off first.
void NavigationSystem::Impl::MakeRoomFor(int tiles) {
    if (queuedRequests + 1 > kCacheRequests || queuedTiles + tiles > kCacheTilesPerUpdate)
        Settle();
}

void NavigationSystem::Impl::Settle() {
    // Without requests the updates are skipped, but the scratch check below still runs;
    // BuildUntouched uses that to report a shortage.
    bool upToDate = queuedRequests == 0;
    // Each update rebuilds one tile; the cap only guards against a cache that never settles.
    for (int i = 0; !upToDate && i < 100000; ++i)
        cache->update(0, mesh, &upToDate);
    queuedRequests = queuedTiles = 0;
    if (scratch.exhausted) {
        Log::Error("navigation tile scratch of {} bytes ran out; tiles are missing",
                   scratch.buffer.size());
        scratch.exhausted = false;
    }
}

bool NavigationSystem::Impl::AddCarved(Carved& c, const Collider& collider) {
    CarveShape shape = ShapeOf(collider, settings, grid);
    c.count = 0;
    c.bounds = shape.bounds;
    for (int k = 0; k < shape.count; ++k) {
        const CarvePart& s = shape.parts[k];
        const float bmin[3] = {s.bounds.minX, grid.bmin[1] - 1, s.bounds.minZ};
        const float bmax[3] = {s.bounds.maxX, grid.bmax[1] + 1, s.bounds.maxZ};
        dtCompressedTileRef refs[32];
        int n = 0;
        // Asks with the bounds the cache will use itself, to know beforehand how many tiles the
        // request touches. The cache keeps at most DT_MAX_TOUCHED_TILES for an obstacle, hence the
        // cap below.
        cache->queryTiles(bmin, bmax, refs, &n, 32);
        n = std::min(n, DT_MAX_TOUCHED_TILES);
        MakeRoomFor(n);
        dtObstacleRef ref = 0;
        dtStatus st = s.box ? cache->addBoxObstacle(s.center, s.half, s.yaw, &ref)
                            : cache->addObstacle(s.center, s.radius, s.height, &ref);
        // Pieces added before the failure stay in `c.refs`, so RemoveCarved can still take them
        // out.
        if (dtStatusFailed(st)) {
            Log::Warning("moving obstacle \"{}\" could not be carved: more than {} pieces at once",
                         collider.gameObject().name(), kMaxObstacles);
            return false;
        }
        c.refs[c.count++] = ref;
        // The cache will build these tiles for the request, so BuildUntouched can leave them out.
        for (int i = 0; i < n; ++i)
            touched[cache->decodeTileIdTile(refs[i])] = 1;
        ++queuedRequests;
        queuedTiles += n;
    }
    return true;
}

// The tiles it leaves are rebuilt by the cache; they are not marked as touched, as some may
// have just been baked again and their slots reused by new layers.
void NavigationSystem::Impl::RemoveCarved(Carved& c) {
    for (int k = 0; k < c.count; ++k) {
        const dtTileCacheObstacle* ob = cache->getObstacleByRef(c.refs[k]);
        const int n = ob ? ob->ntouched : 0;
        MakeRoomFor(n);
        if (dtStatusFailed(cache->removeObstacle(c.refs[k])))
            continue;
        ++queuedRequests;
        queuedTiles += n;
    }
    // An empty entry is skipped when RebakeTiles looks for obstacles to carve again.
    c.count = 0;
}

// Builds the tiles of `wanted` that no obstacle request rebuilt.
void NavigationSystem::Impl::BuildUntouched(const std::vector<char>& wanted) {
    // All three vectors of marks and tiles go by cache slot; a slot without a header is empty.
    // Requests must be settled before this, so that the tiles skipped here have been built.
    for (int i = 0; i < cache->getTileCount(); ++i) {
        const dtCompressedTile* t = cache->getTile(i);
        if (!t->header || !wanted[static_cast<size_t>(i)] || touched[static_cast<size_t>(i)])
            continue;
        cache->buildNavMeshTile(cache->getTileRef(t), mesh);
    }
    if (scratch.exhausted)
        Settle();  // reports it
}

// Expects freshly added layers and an empty `carved`. Carving goes first, so a tile under an
// obstacle is built with the hole already in it, and the remaining tiles are built once
// afterwards. An obstacle that could not be carved keeps its entry and is not tried again until
// its stamp changes.
void NavigationSystem::Impl::CarveAndBuildAll() {
    std::fill(touched.begin(), touched.end(), 0);
    for (const Current& c : current) {
        if (!c.carved)
            continue;
        Carved& k = carved.emplace_back();
        k.id = c.obstacle.id;
        k.stamp = c.obstacle.stamp;
        AddCarved(k, *c.obstacle.collider);
    }
    Settle();
    const std::vector<char> all(touched.size(), 1);
    BuildUntouched(all);
}

void NavigationSystem::Impl::RebakeTiles(const std::vector<GroundRect>& rects) {
    // A change reaches as far as the erosion and the tile border look.
    const float reach =
        settings.agentRadius + (settings.walkableRadiusCells() + 4) * settings.cellSize;
    // `wanted` goes by cache slot and collects the new layers; `tiles` goes by grid position, so a
    // tile under several rectangles is baked once.
    std::vector<char> wanted(touched.size(), 0);
    std::vector<char> tiles(static_cast<size_t>(grid.tilesX * grid.tilesZ), 0);
    for (const GroundRect& r : rects) {
        int x0, z0, x1, z1;
        // With a radius of 0.4, cells of 0.1 and 4 radius cells, the reach is 0.4 + 8 * 0.1 = 1.2
        // on every side.
        if (!grid.TileRange(r, reach, x0, z0, x1, z1))
            continue;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                tiles[static_cast<size_t>(z * grid.tilesX + x)] = 1;
    }
    // One rectangle around the rebaked tiles. Between two distant ones it also covers untouched
    // tiles, so some obstacles there are carved again without need, which does not change the
    // mesh.
    GroundRect area{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx) {
            if (!tiles[static_cast<size_t>(tz * grid.tilesX + tx)])
                continue;
            ++tileRebakes;
            dtCompressedTileRef old[kMaxLayers];
            const int n = cache->getTilesAt(tx, tz, old, kMaxLayers);
            for (int i = 0; i < n; ++i)
                cache->removeTile(old[i], nullptr, nullptr);
            // Removing a layer from the cache leaves its mesh tile in place. The new bake may give
            // fewer layers, and a leftover would stay walkable.
            for (int layer = 0; layer < kMaxLayers; ++layer)
                mesh->removeTile(mesh->getTileRefAt(tx, tz, layer), nullptr, nullptr);
            if (!baker.Bake(settings, grid, floors, baked, tx, tz, layerScratch))
                Log::Warning("navigation tile ({}, {}) could not be baked", tx, tz);
            for (LayerData& l : layerScratch) {
                // The new layer may land in a slot just freed, so the slot is read from the
                // returned reference.
                dtCompressedTileRef ref = 0;
                if (dtStatusSucceed(
                        cache->addTile(l.data.get(), l.size, DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
                    l.data.release();
                    wanted[cache->decodeTileIdTile(ref)] = 1;
                }
            }
            const float x = grid.bmin[0] + tx * grid.tileWorld,
                        z = grid.bmin[2] + tz * grid.tileWorld;
            area.minX = std::min(area.minX, x);
            area.minZ = std::min(area.minZ, z);
            area.maxX = std::max(area.maxX, x + grid.tileWorld);
            area.maxZ = std::max(area.maxZ, z + grid.tileWorld);
        }
    // Moving obstacles over the new layers are carved into them again.
    std::fill(touched.begin(), touched.end(), 0);
    // The marks were cleared because earlier ones may name slots that now hold new layers not yet
    // built.
    for (Carved& k : carved)
        if (k.count && k.bounds.Overlaps(area)) {
            // An obstacle remembers the tiles it touched when it was added, and those are gone.
            // Adding it again makes the cache look up the new layers.
            RemoveCarved(k);
            for (const Current& c : current)
                if (c.obstacle.id == k.id)
                    AddCarved(k, *c.obstacle.collider);
        }
    // Works the carving off first; the new layers no obstacle touches are then built directly.
    Settle();
    BuildUntouched(wanted);
}

// Does nothing without a cache, as when there is no floor. The fixed obstacles are compared first,
// but their tiles are baked last, after the carving requests are done.
void NavigationSystem::Impl::ApplyChanges(World& world) {
    if (!cache)
        return;
    CollectCurrent(world);
    dirtyRects.clear();
    nextBaked.clear();
    nextCarved.clear();
    std::fill(touched.begin(), touched.end(), 0);

    // Fixed obstacles: any change bakes the tiles under the old and the new outline again.
    size_t i = 0;
    // Two sorted lists walked together. With 2, 5 and 9 baked and 5 and 7 current, 2 is gone, 5 is
    // compared, 7 is new, and 9 is left for the loop after this one.
    for (const Current& c : current) {
        if (c.carved)
            continue;
        while (i < baked.size() && baked[i].id < c.obstacle.id)
            dirtyRects.push_back(baked[i++].bounds);  // gone
        const BakedObstacle* old = nullptr;
        if (i < baked.size() && baked[i].id == c.obstacle.id) {
            // The same stamp means nothing changed, so the entry moves over without its outline
            // being computed.
            if (baked[i].stamp == c.obstacle.stamp) {
                nextBaked.push_back(baked[i++]);
                continue;
            }
            // Points into `baked`, which stays as it is until the swap below.
            old = &baked[i++];
        }
        BakedObstacle& b = nextBaked.emplace_back();
        if (!MakeBaked(c, b)) {
            nextBaked.pop_back();
            if (old)
                dirtyRects.push_back(old->bounds);
            continue;
        }
        // Physics makes a collider anew when any field changes: only a new outline counts.
        if (old && SameOutline(*old, b))
            continue;
        // A moved obstacle marks both places: the old one gets its floor back and the new one
        // loses it.
        if (old)
            dirtyRects.push_back(old->bounds);
        dirtyRects.push_back(b.bounds);
    }
    while (i < baked.size())
        dirtyRects.push_back(baked[i++].bounds);
    // Must come before RebakeTiles, which bakes from `baked`.
    baked.swap(nextBaked);

    // Moving obstacles: carved out again where they changed.
    i = 0;
    for (const Current& c : current) {
        if (!c.carved)
            continue;
        while (i < carved.size() && carved[i].id < c.obstacle.id)
            RemoveCarved(carved[i++]);
        if (i < carved.size() && carved[i].id == c.obstacle.id) {
            if (carved[i].stamp == c.obstacle.stamp) {
                nextCarved.push_back(carved[i++]);
                continue;
            }
            // The old pieces are taken out before the new ones go in, as the cache cannot move an
            // obstacle.
            RemoveCarved(carved[i++]);
        }
        Carved& k = nextCarved.emplace_back();
        k.id = c.obstacle.id;
        k.stamp = c.obstacle.stamp;
        AddCarved(k, *c.obstacle.collider);
    }
    while (i < carved.size())
        RemoveCarved(carved[i++]);
    carved.swap(nextCarved);
    // Finishes the requests while the tiles they refer to still exist; RebakeTiles removes some of
    // them.
    Settle();
    if (!dirtyRects.empty())
        RebakeTiles(dirtyRects);
    ++tileRevision;
}

int NavigationSystem::Impl::PolygonCount() const {
    if (!mesh)
        return 0;
    int n = 0;
    // Through a const pointer, because Detour's non-const getTile is private and would be picked
    // otherwise.
    const dtNavMesh* m = mesh;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* tile = m->getTile(i);
        if (tile && tile->header)
            n += tile->header->polyCount;
    }
    return n;
}

// ---------------------------------------------------------------- system

NavigationSystem::NavigationSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    agents_.reserve(32);
    surfaces_.reserve(4);
}

NavigationSystem::~NavigationSystem() {
    // Agents can outlive the system; this tells them they are no longer registered with it.
    for (NavMeshAgent* a : agents_)
        a->registered_ = false;
}

std::string NavigationSystem::BakedFilePath(std::string_view scene) {
    return "nav/" + std::string(scene) + ".navmesh";
}

bool NavigationSystem::Bake() {
    return Build(false);
}

bool NavigationSystem::Rebuild() {
    return Build(true);
}

bool NavigationSystem::Build(bool fromFile) {
    // Cleared at the start, so a query made during the build does not begin another one. A build
    // that fails is also not repeated every frame, but waits for a surface to come or go.
    fullRebuild_ = false;
    ++bakeCount_;
    Impl& m = *impl_;
    m.FreeMesh();
    ++m.meshSerial;
    ++m.tileRevision;
    m.tileRebakes = 0;
    m.changesPending = false;
    // The obstacles collected below already include these changes, so the next physics step need
    // not apply them again.
    if (auto* physics = world_.FindSystem<PhysicsSystem>())
        m.seenObstacleRevision = physics->obstacleRevision();
    m.lastTileRebuild = world_.time().unscaledTime;

    std::string scene;
    bool ok = m.CollectFloors(surfaces_, scene);
    if (ok) {
        m.CollectCurrent(world_);
        for (const Impl::Current& c : m.current) {
            BakedObstacle b;
            if (!c.carved && m.MakeBaked(c, b))
                m.baked.push_back(b);
        }
        // Made from the settings, floors and fixed obstacles, so moving ones do not make a file
        // stale. ReadFreshFile compares against it and must come after.
        m.inputHash = BakeInputHash(m.settings, m.floors, m.baked);

        NavMeshFileData file;
        const std::string path = BakedFilePath(scene);
        bool useFile = fromFile && !scene.empty() && m.ReadFreshFile(path, file);
        ok = m.CreateMesh();
        if (ok && useFile && !m.AddLayers(file.layers)) {
            Log::Warning("navigation file {} is damaged (a layer was refused); baking the mesh now",
                         path);
            useFile = false;
            // Some layers may already be in the cache, so it is thrown away and made anew; the
            // grid and the obstacles collected above are still good.
            m.FreeDetour();
            ok = m.CreateMesh();
        }
        if (ok && !useFile)
            ok = m.BakeAllTiles();
        if (ok) {
            // The layers hold no moving obstacles, whether they were read or baked, so this step
            // is the same for both.
            m.CarveAndBuildAll();
            m.source = useFile ? NavMeshSource::BakedFile : NavMeshSource::BakedNow;
        } else {
            m.FreeMesh();
        }
    }
    // Agents find their place on the new mesh now, so queries right after a load work.
    for (size_t i = 0; i < agents_.size(); ++i)
        UpdateAgent(*agents_[i], 0);
    return ok;
}

std::vector<unsigned char> NavigationSystem::SaveBakedFile() const {
    const Impl& m = *impl_;
    if (!m.cache)
        return {};
    // The cache's layers stay uncarved, as Detour marks obstacles on an unpacked copy while it
    // builds a mesh tile. Doors and the like therefore leave no trace in the file.
    NavMeshFileData d;
    d.inputHash = m.inputHash;
    d.settings = m.settings;
    d.grid = m.grid;
    // In tile order, so the same mesh always writes the same bytes.
    for (int tz = 0; tz < m.grid.tilesZ; ++tz)
        for (int tx = 0; tx < m.grid.tilesX; ++tx)
            for (int layer = 0; layer < kMaxLayers; ++layer)
                if (const dtCompressedTile* t = m.cache->getTileAt(tx, tz, layer))
                    d.layers.emplace_back(t->data, t->data + t->dataSize);
    return WriteNavMeshFile(d);
}

void NavigationSystem::EnsureMesh() {
    if (fullRebuild_)
        Build(true);
}

void NavigationSystem::FlushChanges() {
    // A full build collects the obstacles as well, so pending changes need no pass of their own.
    if (fullRebuild_) {
        Build(true);
        return;
    }
    Impl& m = *impl_;
    if (auto* physics = world_.FindSystem<PhysicsSystem>())
        if (physics->obstacleRevision() != m.seenObstacleRevision) {
            m.seenObstacleRevision = physics->obstacleRevision();
            m.changesPending = true;
        }
    if (!m.changesPending)
        return;
    m.changesPending = false;
    m.ApplyChanges(world_);
    m.lastTileRebuild = world_.time().unscaledTime;
}

// Sets the flag a new obstacle revision sets, so mark changes wait for the same interval or flush.
void NavigationSystem::ObstacleMarksChanged() {
    impl_->changesPending = true;
}

void NavigationSystem::OnPhysics(float dt) {
    EnsureMesh();
    Impl& m = *impl_;
    if (auto* physics = world_.FindSystem<PhysicsSystem>())
        if (physics->obstacleRevision() != m.seenObstacleRevision) {
            m.seenObstacleRevision = physics->obstacleRevision();
            m.changesPending = true;
        }
    // The flag stays set until the interval is over: with 0.2 seconds, changes 0.05 and 0.15 after
    // the last pass are applied together in one.
    if (m.changesPending && world_.time().unscaledTime - m.lastTileRebuild >= m.rebuildInterval) {
        m.changesPending = false;
        m.ApplyChanges(world_);
        m.lastTileRebuild = world_.time().unscaledTime;
    }
    // Comes after the mesh changes, so agents walk on the mesh as it is now; Separate then works
    // on their new positions.
    for (size_t i = 0; i < agents_.size(); ++i)
        UpdateAgent(*agents_[i], dt);
    Separate(dt);
}

// A scene that brings or takes floors makes the mesh anew; one that only brings or takes
// obstacles (or nothing) changes it where they are.
void NavigationSystem::OnSceneLoaded(Scene&) {
    FlushChanges();
}

void NavigationSystem::OnSceneUnloaded(const std::string&) {
    FlushChanges();
}

bool NavigationSystem::hasMesh() const {
    return impl_->mesh != nullptr;
}

NavMeshSource NavigationSystem::meshSource() const {
    return impl_->source;
}

int NavigationSystem::tileRebakeCount() const {
    return impl_->tileRebakes;
}

int NavigationSystem::tileCount() const {
    if (!impl_->mesh)
        return 0;
    int n = 0;
    const dtNavMesh* m = impl_->mesh;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* tile = m->getTile(i);
        if (tile && tile->header)
            ++n;
    }
    return n;
}

int NavigationSystem::polygonCount() const {
    return impl_->PolygonCount();
}

bool NavigationSystem::SamplePosition(const Vector3& position, float maxDistance,
                                      Vector3& result) const {
    // A query is const for its callers, yet it may have to make the mesh first, so the first one
    // after a surface change can take long.
    const_cast<NavigationSystem*>(this)->EnsureMesh();
    Impl& m = *impl_;
    // Written as a negation so that NaN is refused along with negative distances.
    if (!m.query || !(maxDistance >= 0))
        return false;
    // The least half size of 0.01 keeps a distance of zero from searching an empty box.
    const float ext[3] = {std::max(maxDistance, 0.01f), queryExtents.y,
                          std::max(maxDistance, 0.01f)};
    const float p[3] = {position.x, position.y, position.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(m.query->findNearestPoly(p, ext, &m.filter, &ref, nearest)) || !ref)
        return false;
    Vector3 r = FromDt(nearest);
    // The box reaches further in its corners than the distance allows: for a distance of 1, a
    // point 1 away on both axes lies 1.41 away and is refused. Height is limited by queryExtents
    // alone.
    if (Dist2D(r, position) > maxDistance + 1e-4f)
        return false;
    result = r;
    return true;
}

bool NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to,
                                     NavMeshPath& path) const {
    const_cast<NavigationSystem*>(this)->EnsureMesh();
    // Emptied first, so the early returns below leave an invalid path rather than the caller's old
    // one.
    path.ClearCorners();
    Impl& m = *impl_;
    if (!m.query)
        return false;
    const float ext[3] = {queryExtents.x, queryExtents.y, queryExtents.z};
    const float a[3] = {from.x, from.y, from.z};
    const float b[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(m.query->findNearestPoly(a, ext, &m.filter, &startRef, start)) || !startRef)
        return false;
    if (dtStatusFailed(m.query->findNearestPoly(b, ext, &m.filter, &endRef, end)) || !endRef)
        return false;
    int n = 0;
    // Finds the chain of polygons to cross, not yet the corners. It writes into buffers shared by
    // the whole system, so two queries must not run at once, although the method is const.
    dtStatus st = m.query->findPath(startRef, endRef, start, end, &m.filter, m.polys, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0)
        return false;
    // The chain ends elsewhere when the target cannot be reached, but also when it is cut at
    // kMaxPath polygons or the search runs out of nodes. The end then moves to the point of the
    // last polygon closest to the target.
    bool partial = m.polys[n - 1] != endRef;
    if (partial)
        m.query->closestPointOnPoly(m.polys[n - 1], end, end, nullptr);
    int ns = 0;
    // Pulls the path tight through the chain, which leaves the start, the turns and the end as
    // corners, at most kMaxStraight of them.
    m.query->findStraightPath(start, end, m.polys, n, m.straight, m.straightFlags, m.straightRefs,
                              &ns, kMaxStraight, 0);
    for (int i = 0; i < ns; ++i)
        path.corners.push_back(FromDt(&m.straight[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return ns > 0;
}

// Adding the same surface twice keeps one entry but still asks for a rebuild. The build itself
// waits for the next query, flush or physics step, so a scene that brings several floors pays for
// one.
void NavigationSystem::AddSurface(NavMeshSurface& surface) {
    if (std::find(surfaces_.begin(), surfaces_.end(), &surface) == surfaces_.end())
        surfaces_.push_back(&surface);
    fullRebuild_ = true;
}

void NavigationSystem::RemoveSurface(NavMeshSurface& surface) {
    // The list holds plain pointers, so this must run before the surface is destroyed.
    std::erase(surfaces_, &surface);
    fullRebuild_ = true;
}

}  // namespace Engine
