/*
 * Turns floors and fixed obstacles into Detour tile-cache layers, one tile at a time, with Recast.
 * NavGrid::Compute first lays a grid of square tiles over the floors' bounds, and
 * MakeBakedObstacle widens each obstacle outline. TileBaker::Bake then needs that grid, the same
 * settings and those polygons: it voxelises the floors near a tile, cuts the obstacles out, erodes
 * by the agent radius and packs what remains as layers. BakeInputHash condenses the same inputs
 * into one number, so a stored bake can be matched against the current scene.
 */
#include "engine/nav/NavBake.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::NavDetail {

namespace {

// Recast objects must go back through Recast's own free functions. These deleters let unique_ptr
// do that on each early return in TileBaker::Bake.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct LayerSetDeleter {
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};

// FNV-1a over 64-bit words.
struct Hasher {
    // The running hash, starting from the FNV offset basis. The multiplications wrap modulo 2^64,
    // which unsigned arithmetic defines.
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint64_t v) {
        // Bytes are taken lowest first by shifting, not read from memory, so the result does not
        // depend on the machine's byte order.
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (i * 8)) & 0xff;
            h *= 1099511628211ull;
        }
    }
    // Hashes whole thousandths: 0.4 goes in as 400. Values that round to the same thousandth hash
    // alike, so tiny float noise does not make a bake look stale.
    void Add(float f) { Add(static_cast<std::uint64_t>(std::llround(f * 1000.0f))); }
};

}  // namespace

// The buffer comes from Detour's allocator inside dtBuildTileCacheLayer, so it must be released by
// dtFree and not by delete.
void LayerData::Free::operator()(unsigned char* p) const {
    dtFree(p);
}

// Rounded up, so the clearance is never less than the radius: 0.4 / 0.1 gives 4 cells, and a
// radius of 0.45 would give 5.
int BakeSettings::walkableRadiusCells() const {
    return static_cast<int>(std::ceil(agentRadius / cellSize));
}

float BakeSettings::carveMargin() const {
    // A millimetre less: the cache takes in a cell whose centre lies on the widened edge, where
    // the bake leaves it out, and level geometry sits on the cell grid often enough to matter.
    return walkableRadiusCells() * cellSize - 0.001f;
}

// On failure compressedSize is left unwritten, so a caller must look at the status before using
// it.
dtStatus PlainLayerCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                        unsigned char* compressed, const int maxCompressedSize,
                                        int* compressedSize) {
    if (bufferSize > maxCompressedSize)
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus PlainLayerCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                          unsigned char* buffer, const int maxBufferSize,
                                          int* bufferSize) {
    if (compressedSize > maxBufferSize)
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

// Needs at least one floor: the bounds start inverted at infinity and only become finite once a
// floor has been folded in.
void NavGrid::Compute(const BakeSettings& st, const std::vector<NavFloor>& floors) {
    float minY = INFINITY, maxY = -INFINITY;
    GroundRect all{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const NavFloor& f : floors) {
        all.minX = std::min(all.minX, f.bounds.minX);
        all.maxX = std::max(all.maxX, f.bounds.maxX);
        all.minZ = std::min(all.minZ, f.bounds.minZ);
        all.maxZ = std::max(all.maxZ, f.bounds.maxZ);
        for (const Vector3& c : f.corners) {
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
    }
    // A whole number of cells (less a hair, against rounding up) below the lowest floor, so a
    // floor lands on a cell boundary and the mesh sits on it rather than a cell above.
    bmin[0] = all.minX;
    // With cellHeight 0.1 and the lowest corner at 0 this is -10 * 0.1 + 0.001 = -0.999.
    bmin[1] = minY - std::ceil(1.0f / st.cellHeight) * st.cellHeight + 0.01f * st.cellHeight;
    bmin[2] = all.minZ;
    bmax[0] = all.maxX;
    bmax[1] = maxY + st.agentHeight + 1.0f;
    bmax[2] = all.maxZ;
    tileWorld = st.tileSize * st.cellSize;
    // Rounded up so the last tile covers the remainder: with 48 cells of 0.1 a tile is 4.8 wide,
    // and a floor 10 wide takes 3 tiles. At least one tile is kept even for bounds of no width.
    tilesX = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
    tilesZ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld)));
}

bool NavGrid::TileRange(const GroundRect& r, float reach, int& x0, int& z0, int& x1,
                        int& z1) const {
    // With bmin at 0 and tiles of 4.8, a rectangle from 5 to 6 with a reach of 0.5 covers 4.5 to
    // 6.5, hence tiles 0 to 1.
    x0 = std::max(0, static_cast<int>(std::floor((r.minX - reach - bmin[0]) / tileWorld)));
    x1 = std::min(tilesX - 1, static_cast<int>(std::floor((r.maxX + reach - bmin[0]) / tileWorld)));
    z0 = std::max(0, static_cast<int>(std::floor((r.minZ - reach - bmin[2]) / tileWorld)));
    z1 = std::min(tilesZ - 1, static_cast<int>(std::floor((r.maxZ + reach - bmin[2]) / tileWorld)));
    // Clamping leaves a rectangle outside the grid with its range reversed. At x = 20 on a grid of
    // 3 tiles, x0 is 4 and x1 is 2, so the answer is false and the ranges must not be used.
    return x0 <= x1 && z0 <= z1;
}

// Fills verts, count and bounds, while id and stamp are left to the caller. poly.count must not
// exceed kMaxPoints, the size of the local buffer. When the result is false the bounds have not
// been set.
bool MakeBakedObstacle(const GroundPolygon& poly, float grow, BakedObstacle& o) {
    float in[GroundPolygon::kMaxPoints * 3];
    for (int i = 0; i < poly.count; ++i) {
        in[i * 3 + 0] = poly.points[i].x;
        in[i * 3 + 1] = 0;
        // The outline is two-dimensional: its y is the world's z, and height stays 0 because the
        // cut in Bake spans the full height of the tile.
        in[i * 3 + 2] = poly.points[i].y;
    }
    const int maxOut = static_cast<int>(sizeof(o.verts) / sizeof(float) / 3);
    // Widening can turn one sharp corner into two vertices, which is why verts has room for more
    // than twice the input points. rcOffsetPoly returns 0 when the result does not fit, and the
    // next test catches that.
    o.count = rcOffsetPoly(in, poly.count, grow, o.verts, maxOut);
    if (o.count < 3)
        return false;
    o.bounds = {INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int i = 0; i < o.count; ++i) {
        o.bounds.minX = std::min(o.bounds.minX, o.verts[i * 3]);
        o.bounds.maxX = std::max(o.bounds.maxX, o.verts[i * 3]);
        o.bounds.minZ = std::min(o.bounds.minZ, o.verts[i * 3 + 2]);
        o.bounds.maxZ = std::max(o.bounds.maxZ, o.verts[i * 3 + 2]);
    }
    return true;
}

std::uint64_t BakeInputHash(const BakeSettings& s, const std::vector<NavFloor>& floors,
                            const std::vector<BakedObstacle>& obstacles) {
    Hasher h;
    h.Add(std::uint64_t{kBakeVersion});
    for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.cellSize, s.cellHeight})
        h.Add(f);
    h.Add(static_cast<std::uint64_t>(s.tileSize));
    h.Add(static_cast<std::uint64_t>(floors.size()));
    for (const NavFloor& f : floors)
        for (const Vector3& c : f.corners)
            for (float v : {c.x, c.y, c.z})
                h.Add(v);
    // Obstacles in any order: their own hashes, summed.
    std::uint64_t sum = 0;
    // Adding is independent of order and, unlike xor, does not let two equal obstacles cancel out.
    // The count is hashed separately below. Only x and z go in, as the heights in verts carry no
    // information.
    for (const BakedObstacle& o : obstacles) {
        Hasher oh;
        for (int i = 0; i < o.count; ++i) {
            oh.Add(o.verts[i * 3]);
            oh.Add(o.verts[i * 3 + 2]);
        }
        sum += oh.h;
    }
    h.Add(static_cast<std::uint64_t>(obstacles.size()));
    h.Add(sum);
    return h.h;
}

// Starts by emptying `out`. After a false result it may hold the layers finished before the
// failure, so the return value decides whether they count.
bool TileBaker::Bake(const BakeSettings& st, const NavGrid& grid,
                     const std::vector<NavFloor>& floors,
                     const std::vector<BakedObstacle>& obstacles, int tx, int tz,
                     std::vector<LayerData>& out) {
    out.clear();
    rcConfig cfg{};
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = 45;
    // Height is rounded up and climb down, so both err towards the stricter side: the defaults
    // give 20 cells of headroom and a climb of 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = st.walkableRadiusCells();
    cfg.tileSize = st.tileSize;
    // Erosion and the ledge filter look at neighbouring cells. Without a border, each tile seam
    // would look like the edge of a floor and the mesh would shrink away from it. With a radius of
    // 4 the border is 7 cells, so a 48-cell tile is voxelised 62 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    const float border = cfg.borderSize * cfg.cs;
    cfg.bmin[0] = grid.bmin[0] + tx * grid.tileWorld - border;
    cfg.bmin[1] = grid.bmin[1];
    cfg.bmin[2] = grid.bmin[2] + tz * grid.tileWorld - border;
    cfg.bmax[0] = grid.bmin[0] + (tx + 1) * grid.tileWorld + border;
    cfg.bmax[1] = grid.bmax[1];
    cfg.bmax[2] = grid.bmin[2] + (tz + 1) * grid.tileWorld + border;
    GroundRect area{cfg.bmin[0], cfg.bmin[2], cfg.bmax[0], cfg.bmax[2]};

    float verts[4 * 3];
    // The quad is split along the diagonal from corner 0 to corner 2, so a floor's corners must
    // run round it in order.
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    const unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx_, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return false;
    bool any = false;
    for (const NavFloor& f : floors) {
        if (!f.bounds.Overlaps(area))
            continue;
        for (int i = 0; i < 4; ++i) {
            verts[i * 3 + 0] = f.corners[i].x;
            verts[i * 3 + 1] = f.corners[i].y;
            verts[i * 3 + 2] = f.corners[i].z;
        }
        if (!rcRasterizeTriangles(&ctx_, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb))
            return false;
        any = true;
    }
    // A tile without floor is a success with no layers, not an error.
    if (!any)
        return true;
    // These filters work on the solid spans, so they must run before the compact field is built
    // from them.
    rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    // The compact field holds what the later steps need, so the solid one is freed early to keep
    // peak memory down.
    solid.reset();
    // Obstacles are cut out before erosion, so the agent radius is kept from them as well as
    // from the floor's edges.
    for (const BakedObstacle& o : obstacles)
        if (o.bounds.Overlaps(area))
            rcMarkConvexPolyArea(&ctx_, o.verts, o.count, cfg.bmin[1], cfg.bmax[1], RC_NULL_AREA,
                                 *chf);
    if (!rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *chf))
        return false;

    std::unique_ptr<rcHeightfieldLayerSet, LayerSetDeleter> lset(rcAllocHeightfieldLayerSet());
    if (!lset || !rcBuildHeightfieldLayers(&ctx_, *chf, cfg.borderSize, cfg.walkableHeight, *lset))
        return false;
    // Levels beyond kMaxLayers are left out of the tile.
    for (int i = 0; i < std::min(lset->nlayers, kMaxLayers); ++i) {
        const rcHeightfieldLayer& layer = lset->layers[i];
        dtTileCacheLayerHeader header{};
        header.magic = DT_TILECACHE_MAGIC;
        header.version = DT_TILECACHE_VERSION;
        header.tx = tx;
        // Detour's tile y runs along the world's z.
        header.ty = tz;
        header.tlayer = i;
        rcVcopy(header.bmin, layer.bmin);
        rcVcopy(header.bmax, layer.bmax);
        // The header stores these in single bytes, so a layer, and with it tileSize, may measure
        // at most 255 cells.
        header.width = static_cast<unsigned char>(layer.width);
        header.height = static_cast<unsigned char>(layer.height);
        header.minx = static_cast<unsigned char>(layer.minx);
        header.maxx = static_cast<unsigned char>(layer.maxx);
        header.miny = static_cast<unsigned char>(layer.miny);
        header.maxy = static_cast<unsigned char>(layer.maxy);
        header.hmin = static_cast<unsigned short>(layer.hmin);
        header.hmax = static_cast<unsigned short>(layer.hmax);
        unsigned char* data = nullptr;
        int size = 0;
        if (dtStatusFailed(dtBuildTileCacheLayer(&compressor_, &header, layer.heights, layer.areas,
                                                 layer.cons, &data, &size)))
            return false;
        LayerData& d = out.emplace_back();
        // Takes ownership of the buffer Detour allocated, so it is released with the LayerData
        // unless it is handed on.
        d.data.reset(data);
        d.size = size;
    }
    return true;
}

}  // namespace Engine::NavDetail
