/*
 * Holds a Detour mesh with a query and filter, and answers position and path questions on it.
 * Built geometry and ready-made tile sets both pass through FromTiles, which creates all three
 * objects, so the queries rely on its success; Tiles does the reverse and copies the loaded tiles
 * out again. Queries first snap a position to a nearby polygon and then work from that polygon's
 * reference. The const methods share one query object whose node pool is overwritten by searches,
 * so they must not run on two threads at once.
 */
#include "engine/navigation/NavMesh.h"

// Desktop and headless query with Debian's Detour; the web build with the npm package's
// (NavMeshWeb.cpp). Building tiles from geometry is shared.
#ifndef __EMSCRIPTEN__
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#endif

#include <algorithm>
#include <cstring>

#include "engine/navigation/NavMeshBuilder.h"

namespace engine {

// Goes through a tile set even for a fresh build, so built and baked meshes are loaded by the same
// code.
std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& g, const NavMeshBuildSettings& s,
                                        std::string* error) {
    NavTileSet tiles;
    std::string why = NavMeshBuilder::Build(g, s, tiles);
    if (!why.empty()) {
        if (error) *error = why;
        return nullptr;
    }
    return FromTiles(tiles, s, error);
}

#ifndef __EMSCRIPTEN__
namespace {

constexpr int kMaxPathPolys = 1024;
// Half extents of the search box: 2 to each side in x and z, 4 up and down.
const float kSearchExtents[3] = {2, 4, 2};

// The polygon corridor from the mesh point nearest `from` to the one nearest `to` (searched within
// `toExtents`); false when either end is off the mesh or nothing connects them.
bool Corridor(const dtNavMeshQuery& q, const dtQueryFilter* filter, const float* from, const float* to,
              const float* toExtents, float* start, float* end, dtPolyRef& endRef, dtPolyRef* path, int& n) {
    // A reference of zero means no polygon was found, in which case the matching start or end
    // point must not be used.
    dtPolyRef startRef = 0;
    endRef = 0;
    q.findNearestPoly(from, kSearchExtents, filter, &startRef, start);
    q.findNearestPoly(to, toExtents, filter, &endRef, end);
    if (!startRef || !endRef) return false;
    n = 0;
    // Detour also reports success for a partial path, which stops at the polygon it could get
    // closest to the goal. Callers have to compare the last polygon with endRef or measure the
    // distance left.
    return !dtStatusFailed(q.findPath(startRef, endRef, start, end, filter, path, &n, kMaxPathPolys)) && n;
}

}  // namespace

// The query refers to the mesh, so it goes first. Both calls accept null, which lets a half-built
// object from a failed FromTiles be destroyed.
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::FromTiles(const NavTileSet& tiles, const NavMeshBuildSettings& s,
                                            std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = s;
    nav->mesh_ = dtAllocNavMesh();
    dtNavMeshParams p{};
    std::memcpy(p.orig, tiles.params.origin, sizeof p.orig);
    p.tileWidth = tiles.params.tileWidth;
    p.tileHeight = tiles.params.tileHeight;
    p.maxTiles = tiles.params.maxTiles;
    p.maxPolys = tiles.params.maxPolys;
    if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(&p))) return fail("bad navmesh parameters");
    for (const NavTileSet::Tile& t : tiles.tiles) {
        // Detour takes over the block it is given and writes links into it, so each tile is copied
        // and the caller's set stays unchanged. Passing t.ref asks for the tile's earlier slot,
        // which keeps its polygon references the same.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(t.data.size()), DT_ALLOC_PERM));
        if (!data) return fail("out of memory for a navmesh tile");
        std::memcpy(data, t.data.data(), t.data.size());
        // Detour checks the tile's magic and version; a tile it refuses is freed here.
        dtStatus st =
            nav->mesh_->addTile(data, static_cast<int>(t.data.size()), DT_TILE_FREE_DATA, t.ref, nullptr);
        if (dtStatusFailed(st)) {
            dtFree(data);
            return fail(dtStatusDetail(st, DT_WRONG_VERSION) ? "a navmesh tile of another Detour version"
                        : dtStatusDetail(st, DT_WRONG_MAGIC) ? "a navmesh tile with a bad header"
                                                             : "Detour refused a navmesh tile");
        }
    }
    nav->query_ = dtAllocNavMeshQuery();
    // 2048 is the size of the search node pool, which limits how far one search can spread.
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, 2048)))
        return fail("could not make a query");
    nav->filter_ = std::make_unique<dtQueryFilter>();
    nav->filter_->setIncludeFlags(NavMeshBuilder::kWalkFlag);
    return nav;
}

NavTileSet NavMesh::Tiles() const {
    NavTileSet out;
    const dtNavMeshParams* p = mesh_->getParams();
    std::memcpy(out.params.origin, p->orig, sizeof out.params.origin);
    out.params.tileWidth = p->tileWidth;
    out.params.tileHeight = p->tileHeight;
    out.params.maxTiles = p->maxTiles;
    out.params.maxPolys = p->maxPolys;
    // The const pointer selects Detour's public getTile overload.
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        // getMaxTiles counts slots, not loaded tiles; an empty slot has no header.
        if (!t || !t->header || !t->dataSize) continue;
        out.tiles.push_back({static_cast<uint32_t>(m->getTileRef(t)), {t->data, t->data + t->dataSize}});
    }
    return out;
}

int NavMesh::polygonCount() const {
    const dtNavMesh* m = mesh_;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

int NavMesh::tileCount() const {
    const dtNavMesh* m = mesh_;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) ++n;
    return n;
}

bool NavMesh::SamplePosition(vec3 p, vec3& out, float maxDistance) const {
    const float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(&p.x, ext, filter_.get(), &ref, nearest)) || !ref)
        return false;
    out = vec3(nearest[0], nearest[1], nearest[2]);
    return glm::length(out - p) <= maxDistance;
}

// Finds the polygon corridor, then pulls a straight line through it to get the corners. A partial
// path still returns true, so success alone does not mean the goal was reached. Both outputs are
// empty after a failure.
bool NavMesh::FindPath(vec3 from, vec3 to, std::vector<uint64_t>& polys, std::vector<vec3>& corners) const {
    polys.clear();
    corners.clear();
    float start[3], end[3];
    dtPolyRef path[kMaxPathPolys];
    int n = 0;
    dtPolyRef endRef = 0;
    if (!Corridor(*query_, filter_.get(), &from.x, &to.x, kSearchExtents, start, end, endRef, path, n))
        return false;
    // An unreachable goal gives a path to the nearest reachable point: end there.
    if (path[n - 1] != endRef) query_->closestPointOnPoly(path[n - 1], end, end, nullptr);
    float straight[kMaxPathPolys * 3];
    int ns = 0;
    if (dtStatusFailed(
            query_->findStraightPath(start, end, path, n, straight, nullptr, nullptr, &ns, kMaxPathPolys)))
        return false;
    polys.assign(path, path + n);
    for (int i = 0; i < ns; ++i)
        corners.emplace_back(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]);
    return !corners.empty();
}

bool NavMesh::CalculatePath(vec3 from, vec3 to, std::vector<vec3>& corners) const {
    std::vector<uint64_t> polys;
    return FindPath(from, to, polys, corners);
}

bool NavMesh::CanReach(vec3 from, vec3 to, float within) const {
    // The goal may stand off the mesh (beside a wall, on a crate): any mesh point within reach counts.
    const float ext[3] = {within, std::max(within, kSearchExtents[1]), within};
    float start[3], end[3];
    dtPolyRef path[kMaxPathPolys];
    int n = 0;
    dtPolyRef endRef = 0;
    if (!Corridor(*query_, filter_.get(), &from.x, &to.x, ext, start, end, endRef, path, n)) return false;
    float reached[3];
    // Measures from the original goal to the last polygon of the corridor, so a partial path
    // counts if it ends close enough.
    if (dtStatusFailed(query_->closestPointOnPoly(path[n - 1], &to.x, reached, nullptr))) return false;
    return glm::length(vec3(reached[0], reached[1], reached[2]) - to) <= within;
}

// Snaps the start to the mesh and walks towards the target across neighbouring polygons, sliding
// along borders instead of crossing them, so the result can lie short of the target.
bool NavMesh::MoveAlongSurface(vec3 from, vec3 to, vec3& out) const {
    dtPolyRef startRef = 0;
    float start[3];
    query_->findNearestPoly(&from.x, kSearchExtents, filter_.get(), &startRef, start);
    if (!startRef) return false;
    float result[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(
            query_->moveAlongSurface(startRef, start, &to.x, filter_.get(), result, visited, &nvisited, 16)))
        return false;
    // The last visited polygon is where the move ended; with none recorded, the start polygon is
    // used.
    dtPolyRef last = nvisited > 0 ? visited[nvisited - 1] : startRef;
    float h = result[1];
    // moveAlongSurface does not project its result onto the surface height, so the height is
    // looked up separately; if that fails, the unprojected value stays.
    if (dtStatusSucceed(query_->getPolyHeight(last, result, &h))) result[1] = h;
    out = vec3(result[0], result[1], result[2]);
    return true;
}

#endif  // __EMSCRIPTEN__

}  // namespace engine
