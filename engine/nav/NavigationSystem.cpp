#include <recastnavigation/DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavInternal.h"
#include "engine/physics/Physics.h"

namespace Engine {

using namespace NavDetail;

namespace {

struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool IgnoredByBake(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (auto* m = t->gameObject().GetComponent<NavMeshModifier>())
            if (m->ignoreFromBuild)
                return true;
    return false;
}

int CeilLog2(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v)
        ++bits;
    return bits;
}

}  // namespace

NavigationSystem::Impl::Impl() {
    filter.setIncludeFlags(kWalkFlag);
    filter.setExcludeFlags(0);
    floors.reserve(8);
    obstacles.reserve(128);
    pendingRects.reserve(64);
}

NavigationSystem::Impl::~Impl() {
    FreeMesh();
}

void NavigationSystem::Impl::FreeMesh() {
    if (query)
        dtFreeNavMeshQuery(query);
    if (mesh)
        dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    tilesX = tilesZ = 0;
}

void NavigationSystem::Impl::CollectObstacles(World& world) {
    obstacles.clear();
    obstacleScratch.clear();
    world.GetSystem<PhysicsSystem>().CollectObstacles(obstacleScratch);
    // Half a cell wider, so that a wall thinner than a cell still covers a cell centre.
    const float grow = settings.cellSize * 0.5f;
    for (const Collider* c : obstacleScratch) {
        if (IgnoredByBake(c->gameObject()))
            continue;
        GroundPolygon poly = c->Footprint();
        float in[GroundPolygon::kMaxPoints * 3];
        for (int i = 0; i < poly.count; ++i) {
            in[i * 3 + 0] = poly.points[i].x;
            in[i * 3 + 1] = 0;
            in[i * 3 + 2] = poly.points[i].y;
        }
        Obstacle& o = obstacles.emplace_back();
        const int maxOut = static_cast<int>(sizeof(o.verts) / sizeof(float) / 3);
        o.count = rcOffsetPoly(in, poly.count, grow, o.verts, maxOut);
        if (o.count < 3) {
            obstacles.pop_back();
            continue;
        }
        o.bounds = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (int i = 0; i < o.count; ++i) {
            o.bounds.minX = std::min(o.bounds.minX, o.verts[i * 3]);
            o.bounds.maxX = std::max(o.bounds.maxX, o.verts[i * 3]);
            o.bounds.minZ = std::min(o.bounds.minZ, o.verts[i * 3 + 2]);
            o.bounds.maxZ = std::max(o.bounds.maxZ, o.verts[i * 3 + 2]);
        }
    }
}

bool NavigationSystem::Impl::BakeAll(World& world, const std::vector<NavMeshSurface*>& surfaces) {
    FreeMesh();
    floors.clear();
    ++meshSerial;
    ++tileRevision;
    pendingRects.clear();
    NavMeshSurface* first = nullptr;
    for (NavMeshSurface* s : surfaces) {
        if (!s->isActiveAndEnabled())
            continue;
        if (!first)
            first = s;
        Floor f;
        const Transform& t = s->transform();
        float hx = s->size.x * 0.5f, hz = s->size.z * 0.5f;
        const Vector3 local[4] = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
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

    Settings& st = settings;
    st.agentRadius = std::max(0.0f, first->agentRadius);
    st.agentHeight = std::max(0.1f, first->agentHeight);
    st.agentMaxClimb = std::max(0.0f, first->agentMaxClimb);
    st.cellSize = std::max(0.02f, first->cellSize);
    st.cellHeight = std::max(0.02f, first->cellHeight);
    st.tileSize = std::clamp(first->tileSize, 16, 256);
    st.rebuildInterval = std::max(0.0f, first->rebuildInterval);

    float minY = INFINITY, maxY = -INFINITY;
    GroundRect all{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Floor& f : floors) {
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
    bmin[1] = minY - std::ceil(1.0f / st.cellHeight) * st.cellHeight + 0.01f * st.cellHeight;
    bmin[2] = all.minZ;
    bmax[0] = all.maxX;
    bmax[1] = maxY + st.agentHeight + 1.0f;
    bmax[2] = all.maxZ;
    tileWorld = st.tileSize * st.cellSize;
    tilesX = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
    tilesZ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld)));
    int tileBits = std::min(14, CeilLog2(static_cast<unsigned>(tilesX * tilesZ)));
    if ((1 << tileBits) < tilesX * tilesZ) {
        Log::Error("navigation floor too large: {} x {} tiles; raise tileSize or cellSize", tilesX,
                   tilesZ);
        tilesX = tilesZ = 0;
        return false;
    }
    int polyBits = 22 - tileBits;

    mesh = dtAllocNavMesh();
    dtNavMeshParams params{};
    params.orig[0] = bmin[0];
    params.orig[1] = bmin[1];
    params.orig[2] = bmin[2];
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("navigation mesh could not be set up");
        FreeMesh();
        return false;
    }
    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, 4096))) {
        Log::Error("navigation query could not be set up");
        FreeMesh();
        return false;
    }
    CollectObstacles(world);
    dirtyTiles.assign(static_cast<size_t>(tilesX * tilesZ), 0);
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) {
            int size = 0;
            unsigned char* data = BuildTile(tx, tz, size);
            if (data && dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)))
                dtFree(data);
        }
    return true;
}

unsigned char* NavigationSystem::Impl::BuildTile(int tx, int tz, int& dataSize) {
    const Settings& st = settings;
    rcConfig cfg{};
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = 45;
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = st.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    const float border = cfg.borderSize * cfg.cs;
    cfg.bmin[0] = bmin[0] + tx * tileWorld - border;
    cfg.bmin[1] = bmin[1];
    cfg.bmin[2] = bmin[2] + tz * tileWorld - border;
    cfg.bmax[0] = bmin[0] + (tx + 1) * tileWorld + border;
    cfg.bmax[1] = bmax[1];
    cfg.bmax[2] = bmin[2] + (tz + 1) * tileWorld + border;
    GroundRect area{cfg.bmin[0], cfg.bmin[2], cfg.bmax[0], cfg.bmax[2]};

    float verts[4 * 3];
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    const unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return nullptr;
    bool any = false;
    for (const Floor& f : floors) {
        if (!f.bounds.Overlaps(area))
            continue;
        for (int i = 0; i < 4; ++i) {
            verts[i * 3 + 0] = f.corners[i].x;
            verts[i * 3 + 1] = f.corners[i].y;
            verts[i * 3 + 2] = f.corners[i].z;
        }
        if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb))
            return nullptr;
        any = true;
    }
    if (!any)
        return nullptr;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return nullptr;
    solid.reset();
    // Obstacles are cut out before erosion, so the agent radius is kept from them as well as
    // from the floor's edges.
    for (const Obstacle& o : obstacles)
        if (o.bounds.Overlaps(area))
            rcMarkConvexPolyArea(&ctx, o.verts, o.count, cfg.bmin[1], cfg.bmax[1], RC_NULL_AREA,
                                 *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return nullptr;
    if (!rcBuildDistanceField(&ctx, *chf))
        return nullptr;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;

    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return nullptr;
    if (cset->nconts == 0)
        return nullptr;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return nullptr;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return nullptr;
    if (pmesh->npolys == 0 || pmesh->nverts >= 0xffff)
        return nullptr;
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    p.walkableHeight = st.agentHeight;
    p.walkableRadius = st.agentRadius;
    p.walkableClimb = st.agentMaxClimb;
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &dataSize))
        return nullptr;
    return data;
}

void NavigationSystem::Impl::RebuildTiles(World& world) {
    if (!mesh || pendingRects.empty()) {
        pendingRects.clear();
        return;
    }
    // A change reaches as far as the erosion and the tile border look.
    const float reach =
        settings.agentRadius +
        (std::ceil(settings.agentRadius / settings.cellSize) + 4) * settings.cellSize;
    std::fill(dirtyTiles.begin(), dirtyTiles.end(), 0);
    bool any = false;
    for (const GroundRect& r : pendingRects) {
        int x0 = static_cast<int>(std::floor((r.minX - reach - bmin[0]) / tileWorld));
        int x1 = static_cast<int>(std::floor((r.maxX + reach - bmin[0]) / tileWorld));
        int z0 = static_cast<int>(std::floor((r.minZ - reach - bmin[2]) / tileWorld));
        int z1 = static_cast<int>(std::floor((r.maxZ + reach - bmin[2]) / tileWorld));
        x0 = std::max(x0, 0);
        z0 = std::max(z0, 0);
        x1 = std::min(x1, tilesX - 1);
        z1 = std::min(z1, tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                dirtyTiles[static_cast<size_t>(z * tilesX + x)] = 1;
                any = true;
            }
    }
    pendingRects.clear();
    if (!any)
        return;
    CollectObstacles(world);
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx) {
            if (!dirtyTiles[static_cast<size_t>(tz * tilesX + tx)])
                continue;
            if (dtTileRef ref = mesh->getTileRefAt(tx, tz, 0))
                mesh->removeTile(ref, nullptr, nullptr);
            int size = 0;
            unsigned char* data = BuildTile(tx, tz, size);
            if (data && dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)))
                dtFree(data);
        }
    ++tileRevision;
}

int NavigationSystem::Impl::PolygonCount() const {
    if (!mesh)
        return 0;
    int n = 0;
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
    for (NavMeshAgent* a : agents_)
        a->registered_ = false;
}

bool NavigationSystem::Bake() {
    fullRebuild_ = false;
    ++bakeCount_;
    if (auto* physics = world_.FindSystem<PhysicsSystem>()) {
        impl_->seenObstacleRevision = physics->obstacleRevision();
        std::vector<GroundRect> dropped;
        physics->TakeObstacleChanges(dropped);
    }
    bool ok = impl_->BakeAll(world_, surfaces_);
    impl_->lastTileRebuild = world_.time().unscaledTime;
    // Agents find their place on the new mesh now, so queries right after a load work.
    for (size_t i = 0; i < agents_.size(); ++i)
        UpdateAgent(*agents_[i], 0);
    return ok;
}

void NavigationSystem::EnsureMesh() {
    if (fullRebuild_)
        Bake();
}

void NavigationSystem::FlushChanges() {
    if (fullRebuild_) {
        Bake();
        return;
    }
    if (auto* physics = world_.FindSystem<PhysicsSystem>()) {
        impl_->seenObstacleRevision = physics->obstacleRevision();
        physics->TakeObstacleChanges(impl_->pendingRects);
    }
    if (impl_->pendingRects.empty())
        return;
    impl_->RebuildTiles(world_);
    impl_->lastTileRebuild = world_.time().unscaledTime;
}

void NavigationSystem::OnPhysics(float dt) {
    EnsureMesh();
    Impl& m = *impl_;
    if (auto* physics = world_.FindSystem<PhysicsSystem>())
        if (physics->obstacleRevision() != m.seenObstacleRevision) {
            m.seenObstacleRevision = physics->obstacleRevision();
            physics->TakeObstacleChanges(m.pendingRects);
        }
    if (!m.pendingRects.empty() &&
        world_.time().unscaledTime - m.lastTileRebuild >= m.settings.rebuildInterval) {
        m.RebuildTiles(world_);
        m.lastTileRebuild = world_.time().unscaledTime;
    }
    for (size_t i = 0; i < agents_.size(); ++i)
        UpdateAgent(*agents_[i], dt);
    Separate(dt);
}

// A scene that brings or takes floors rebakes everything; one that only brings or takes
// obstacles (or nothing) rebuilds the tiles under them.
void NavigationSystem::OnSceneLoaded(Scene&) {
    FlushChanges();
}

void NavigationSystem::OnSceneUnloaded(const std::string&) {
    FlushChanges();
}

bool NavigationSystem::hasMesh() const {
    return impl_->mesh != nullptr;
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
    const_cast<NavigationSystem*>(this)->EnsureMesh();
    Impl& m = *impl_;
    if (!m.query || !(maxDistance >= 0))
        return false;
    const float ext[3] = {std::max(maxDistance, 0.01f), queryExtents.y,
                          std::max(maxDistance, 0.01f)};
    const float p[3] = {position.x, position.y, position.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(m.query->findNearestPoly(p, ext, &m.filter, &ref, nearest)) || !ref)
        return false;
    Vector3 r = FromDt(nearest);
    if (Dist2D(r, position) > maxDistance + 1e-4f)
        return false;
    result = r;
    return true;
}

bool NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to,
                                     NavMeshPath& path) const {
    const_cast<NavigationSystem*>(this)->EnsureMesh();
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
    dtStatus st = m.query->findPath(startRef, endRef, start, end, &m.filter, m.polys, &n, kMaxPath);
    if (dtStatusFailed(st) || n == 0)
        return false;
    bool partial = m.polys[n - 1] != endRef;
    if (partial)
        m.query->closestPointOnPoly(m.polys[n - 1], end, end, nullptr);
    int ns = 0;
    m.query->findStraightPath(start, end, m.polys, n, m.straight, m.straightFlags, m.straightRefs,
                              &ns, kMaxStraight, 0);
    for (int i = 0; i < ns; ++i)
        path.corners.push_back(FromDt(&m.straight[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return ns > 0;
}

void NavigationSystem::AddSurface(NavMeshSurface& surface) {
    if (std::find(surfaces_.begin(), surfaces_.end(), &surface) == surfaces_.end())
        surfaces_.push_back(&surface);
    fullRebuild_ = true;
}

void NavigationSystem::RemoveSurface(NavMeshSurface& surface) {
    std::erase(surfaces_, &surface);
    fullRebuild_ = true;
}

}  // namespace Engine
