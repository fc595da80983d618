#include "engine/navigation/NavMesh.h"

// Desktop and headless: Debian's Recast and Detour; the web build queries through web/ instead.
#ifndef __EMSCRIPTEN__
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#endif

namespace engine {

#ifndef __EMSCRIPTEN__
namespace {

constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxPathPolys = 512;
const float kSearchExtents[3] = {2, 4, 2};

// Frees Recast's intermediate data on every exit path of a build.
struct RecastScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

rcConfig MakeConfig(const NavGeometry& g, const NavMeshBuildSettings& s) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12 / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6 * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(&g.vertices[0].x, static_cast<int>(g.vertices.size()), cfg.bmin, cfg.bmax);
    // Recast rounds a surface up to the next cell boundary above the grid's floor. With the floor a
    // hair above a whole number of cells, a surface at a whole number of cells (the ground at 0)
    // keeps its height instead of floating one cell (10 cm) above it, and agents stand on it.
    cfg.bmin[1] = (std::floor(cfg.bmin[1] / s.cellHeight) - 1) * s.cellHeight + 0.01f * s.cellHeight;
    // Headroom above the highest surface, so agents standing on it are inside the grid.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

std::vector<unsigned char> MarkAreas(const NavGeometry& g, float maxSlope) {
    const float cosSlope = std::cos(maxSlope / 180.0f * 3.14159265f);
    std::vector<unsigned char> areas(g.triangles.size() / 3, RC_NULL_AREA);
    for (size_t t = 0; t < areas.size(); ++t) {
        if (!g.walkable[t]) continue;
        vec3 a = g.vertices[static_cast<size_t>(g.triangles[3 * t])];
        vec3 b = g.vertices[static_cast<size_t>(g.triangles[3 * t + 1])];
        vec3 c = g.vertices[static_cast<size_t>(g.triangles[3 * t + 2])];
        vec3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        if (len > 0 && n.y / len > cosSlope) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

}  // namespace
#endif

void NavGeometry::AddBox(const mat4& localToWorld, vec3 center, vec3 size, bool walkableArea) {
    int base = static_cast<int>(vertices.size());
    vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        vec3 corner = center + vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(vec3(localToWorld * vec4(corner, 1)));
    }
    vec3 mid = vec3(localToWorld * vec4(center, 1));
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (auto& f : faces) {
        for (int tri = 0; tri < 2; ++tri) {
            int i0 = base + f[0], i1 = base + f[1 + tri], i2 = base + f[2 + tri];
            vec3 a = vertices[static_cast<size_t>(i0)], b = vertices[static_cast<size_t>(i1)],
                 c = vertices[static_cast<size_t>(i2)];
            // Recast reads winding as facing: every face must look out of the box.
            if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - mid) < 0) std::swap(i1, i2);
            triangles.insert(triangles.end(), {i0, i1, i2});
            walkable.push_back(walkableArea);
        }
    }
}

#ifndef __EMSCRIPTEN__
NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& g, const NavMeshBuildSettings& s,
                                        std::string* error) {
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return nullptr;
    };
    bool anyWalkable = false;
    for (bool w : g.walkable)
        anyWalkable |= w;
    if (g.empty() || !anyWalkable) return fail("no walkable geometry");

    rcConfig cfg = MakeConfig(g, s);
    rcContext ctx(false);
    RecastScratch r;
    std::vector<unsigned char> areas = MarkAreas(g, s.agentMaxSlope);
    const int nv = static_cast<int>(g.vertices.size()), nt = static_cast<int>(g.triangles.size() / 3);
    r.solid = rcAllocHeightfield();
    if (!r.solid ||
        !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory for the heightfield");
    if (!rcRasterizeTriangles(&ctx, &g.vertices[0].x, nv, g.triangles.data(), areas.data(), nt, *r.solid,
                              cfg.walkableClimb))
        return fail("could not rasterise the geometry");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    r.chf = rcAllocCompactHeightfield();
    if (!r.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf))
        return fail("could not build the compact heightfield");
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf) || !rcBuildDistanceField(&ctx, *r.chf) ||
        !rcBuildRegions(&ctx, *r.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("could not build regions");
    r.cset = rcAllocContourSet();
    if (!r.cset || !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset))
        return fail("could not build contours");
    r.pmesh = rcAllocPolyMesh();
    if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh))
        return fail("could not build polygons");
    r.dmesh = rcAllocPolyMeshDetail();
    if (!r.dmesh || !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *r.dmesh))
        return fail("could not build the detail mesh");
    if (r.pmesh->npolys == 0) return fail("no walkable surface is wide and tall enough for the agent");
    for (int i = 0; i < r.pmesh->npolys; ++i)
        r.pmesh->flags[i] = r.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = r.pmesh->verts;
    p.vertCount = r.pmesh->nverts;
    p.polys = r.pmesh->polys;
    p.polyAreas = r.pmesh->areas;
    p.polyFlags = r.pmesh->flags;
    p.polyCount = r.pmesh->npolys;
    p.nvp = r.pmesh->nvp;
    p.detailMeshes = r.dmesh->meshes;
    p.detailVerts = r.dmesh->verts;
    p.detailVertsCount = r.dmesh->nverts;
    p.detailTris = r.dmesh->tris;
    p.detailTriCount = r.dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, r.pmesh->bmin);
    rcVcopy(p.bmax, r.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail("the navmesh is too large for one tile");

    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = s;
    nav->mesh_ = dtAllocNavMesh();
    if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
        if (!nav->mesh_) dtFree(data);
        return fail("could not initialise the navmesh");
    }
    nav->query_ = dtAllocNavMeshQuery();
    if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_, 2048)))
        return fail("could not make a query");
    nav->filter_ = std::make_unique<dtQueryFilter>();
    nav->filter_->setIncludeFlags(kWalkFlag);
    return nav;
}

int NavMesh::polygonCount() const {
    const dtNavMesh* m = mesh_;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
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

bool NavMesh::FindPath(vec3 from, vec3 to, std::vector<uint64_t>& polys, std::vector<vec3>& corners) const {
    polys.clear();
    corners.clear();
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query_->findNearestPoly(&from.x, kSearchExtents, filter_.get(), &startRef, start);
    query_->findNearestPoly(&to.x, kSearchExtents, filter_.get(), &endRef, end);
    if (!startRef || !endRef) return false;
    dtPolyRef path[kMaxPathPolys];
    int n = 0;
    if (dtStatusFailed(
            query_->findPath(startRef, endRef, start, end, filter_.get(), path, &n, kMaxPathPolys)) ||
        !n)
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
    dtPolyRef last = nvisited > 0 ? visited[nvisited - 1] : startRef;
    float h = result[1];
    if (dtStatusSucceed(query_->getPolyHeight(last, result, &h))) result[1] = h;
    out = vec3(result[0], result[1], result[2]);
    return true;
}

#endif  // __EMSCRIPTEN__

}  // namespace engine
