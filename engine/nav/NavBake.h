#pragma once
// The static part of a navigation mesh: floors and fixed obstacles voxelised by Recast into
// tile-cache layers, one set per tile. Moving obstacles are carved into these layers later by
// Detour's tile cache, which is cheap; baking them is what costs. Kept out of public headers.
#include <recastnavigation/DetourTileCacheBuilder.h>
#include <recastnavigation/Recast.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace Engine::NavDetail {

// Raised whenever baking changes what it makes from the same input, so older files go stale.
inline constexpr std::uint32_t kBakeVersion = 1;
inline constexpr int kMaxLayers = 4;  // walkable levels stacked in one tile

struct BakeSettings {
    float agentRadius = 0.4f, agentHeight = 2, agentMaxClimb = 0.3f;
    float cellSize = 0.1f, cellHeight = 0.1f;
    int tileSize = 48;
    // Cells of clearance the mesh keeps from walls and edges.
    int walkableRadiusCells() const;
    // How far a carved obstacle is widened: the same clearance. (The tile cache takes in cells
    // up to half a cell beyond a shape, as the bake widens the walls it cuts by half a cell.)
    float carveMargin() const;
};

struct NavFloor {
    Vector3 corners[4];
    GroundRect bounds;
};

// A fixed obstacle as the bake cuts it: its outline widened by half a cell.
struct BakedObstacle {
    std::uint32_t id = 0;
    std::uint64_t stamp = 0;
    GroundRect bounds;
    float verts[(GroundPolygon::kMaxPoints * 2 + 8) * 3];
    int count = 0;
};

// Where the tiles lie: the floors' bounds cut into square tiles of tileSize cells.
struct NavGrid {
    float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
    int tilesX = 0, tilesZ = 0;
    float tileWorld = 0;
    void Compute(const BakeSettings& s, const std::vector<NavFloor>& floors);
    // The tiles a ground rectangle widened by `reach` overlaps, clamped to the grid.
    bool TileRange(const GroundRect& r, float reach, int& x0, int& z0, int& x1, int& z1) const;
};

// One compressed tile-cache layer as Detour takes it (dtAlloc'ed; freed unless handed over).
struct LayerData {
    struct Free {
        void operator()(unsigned char* p) const;
    };
    std::unique_ptr<unsigned char, Free> data;
    int size = 0;
};

// Stores layers as they are: the tile cache decompresses a layer each time it rebuilds a tile,
// and a copy costs less than inflating. Files are compressed as a whole instead.
struct PlainLayerCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize,
                        unsigned char* buffer, const int maxBufferSize, int* bufferSize) override;
};

class TileBaker {
public:
    // The layers of tile (tx, tz); none when the tile holds no walkable floor. False on a
    // Recast failure.
    bool Bake(const BakeSettings& s, const NavGrid& grid, const std::vector<NavFloor>& floors,
              const std::vector<BakedObstacle>& obstacles, int tx, int tz,
              std::vector<LayerData>& out);

private:
    rcContext ctx_{false};
    PlainLayerCompressor compressor_;
};

// Turns a ground outline into the polygon the bake cuts, widened by `grow`; false when
// degenerate.
bool MakeBakedObstacle(const GroundPolygon& poly, float grow, BakedObstacle& out);

// A hash of everything a bake depends on: settings, floors and fixed obstacles (rounded to
// millimetres, in any order).
std::uint64_t BakeInputHash(const BakeSettings& s, const std::vector<NavFloor>& floors,
                            const std::vector<BakedObstacle>& obstacles);

}  // namespace Engine::NavDetail
