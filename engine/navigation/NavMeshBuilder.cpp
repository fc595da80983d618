/*
 * Turns scene triangles into Detour tile data. MarkAreas decides which triangles are flat enough
 * to walk on, MakeGrid lays a tile grid over them and converts the agent's sizes to cells, and
 * BuildTile runs the Recast stages for one tile at a time. The areas and the Grid are set up once
 * and then only read by the tile builds. Empty tile data without an error means the tile is
 * skipped, while an error message ends the whole build.
 */
#include "engine/navigation/NavMeshBuilder.h"
#ifndef __EMSCRIPTEN__

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Frees Recast's intermediate data on every exit path of a tile build.
struct RecastScratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    // An early return leaves later members null, which Recast's free functions accept.
    ~RecastScratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Set up once by MakeGrid for the whole grid; bmin and bmax hold no usable values until it returns
// true.
struct Grid {
    rcConfig cfg{};  // per-tile configuration; bmin/bmax are set per tile
    float bmin[3], bmax[3];
    int tilesX = 0, tilesZ = 0;
};

// Gives one area per triangle, in triangle order, so that areas[t] belongs to the indices from 3 *
// t on.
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
        // The normal's upward share is the cosine of the slope: with a limit of 45 degrees
        // (0.707), a 30 degree slope (0.866) passes and a 60 degree one (0.5) does not. A triangle
        // wound to face down has a negative share and fails, and one without area has no normal
        // and stays unwalkable.
        if (len > 0 && n.y / len > cosSlope) areas[t] = RC_WALKABLE_AREA;
    }
    return areas;
}

// The grid spans the walkable surfaces (clipped to the volumes when there are any), with
// headroom above the highest so agents standing on it are inside it.
bool MakeGrid(const NavGeometry& g, const std::vector<unsigned char>& areas, const NavMeshBuildSettings& s,
              Grid& grid) {
    vec3 lo(1e30f), hi(-1e30f), all(1e30f);
    for (size_t t = 0; t < areas.size(); ++t)
        for (int k = 0; k < 3; ++k) {
            vec3 v = g.vertices[static_cast<size_t>(g.triangles[3 * t + static_cast<size_t>(k)])];
            all = glm::min(all, v);
            if (areas[t] != RC_WALKABLE_AREA) continue;
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
    // With no walkable triangle, lo and hi still have their starting values, so lo is the greater.
    if (lo.x > hi.x) return false;
    if (!g.volumes.empty()) {
        vec3 vlo(1e30f), vhi(-1e30f);
        for (const NavBox& b : g.volumes) {
            vlo = glm::min(vlo, b.min);
            vhi = glm::max(vhi, b.max);
        }
        lo = glm::max(lo, vlo);
        hi = glm::min(hi, vhi);
        // Equal heights are allowed because flat ground has no vertical extent, but a grid without
        // width or depth would have no cells.
        if (lo.x >= hi.x || lo.z >= hi.z || lo.y > hi.y) return false;
    }
    // The floor goes down to the lowest vertex of any triangle, walkable or not, so that the
    // bottom of the heightfield cuts off no geometry.
    lo.y = std::min(lo.y, all.y);
    // Recast rounds a surface up to the next cell boundary above the grid's floor. With the floor a
    // hair above a whole number of cells, a surface at a whole number of cells (the ground at 0)
    // keeps its height instead of floating one cell above it, and agents stand on it.
    lo.y = (std::floor(lo.y / s.cellHeight) - 1) * s.cellHeight + 0.01f * s.cellHeight;
    hi.y += s.agentHeight;
    rcConfig& cfg = grid.cfg;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Each rounding takes the stricter side. With cells of 0.5, a height of 1.9 needs 4 cells, a
    // climb of 0.9 allows 1, and a radius of 0.6 keeps 2 away from walls.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    // Edge length is counted in cells: 12 world units at a cell size of 0.25 make 48.
    cfg.maxEdgeLen = static_cast<int>(12 / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are counted in cells too, so their size in the world changes with cellSize.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = 6 * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    cfg.tileSize = std::max(16, s.tileSize);
    // The border lets a tile see its neighbours' geometry, so that erosion by the agent's radius
    // comes out the same on both sides of a seam. A radius of 2 cells gives a border of 5, and a
    // 64-cell tile is then built 74 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    std::copy(&lo.x, &lo.x + 3, grid.bmin);
    std::copy(&hi.x, &hi.x + 3, grid.bmax);
    int w = 0, h = 0;
    rcCalcGridSize(grid.bmin, grid.bmax, cfg.cs, &w, &h);
    // Rounds up so a partly filled last tile counts: 130 cells in tiles of 64 give (130 + 63) / 64
    // = 3.
    grid.tilesX = (w + cfg.tileSize - 1) / cfg.tileSize;
    grid.tilesZ = (h + cfg.tileSize - 1) / cfg.tileSize;
    return true;
}

// Compares x and z only, since tiles span the full height of the grid; boxes that just touch count
// as overlapping.
bool Overlaps(const float* amin, const float* amax, vec3 bmin, vec3 bmax) {
    return amin[0] <= bmax.x && amax[0] >= bmin.x && amin[2] <= bmax.z && amax[2] >= bmin.z;
}

// Spans outside every volume are not walkable.
void ClipToVolumes(const NavGeometry& g, rcCompactHeightfield& chf) {
    if (g.volumes.empty()) return;
    for (int z = 0; z < chf.height; ++z)
        for (int x = 0; x < chf.width; ++x) {
            const rcCompactCell& c = chf.cells[x + z * chf.width];
            // A cell is tested at its centre, and each span in it at the height of its own floor,
            // so one storey can be kept while another above it is dropped.
            const float wx = chf.bmin[0] + (static_cast<float>(x) + 0.5f) * chf.cs;
            const float wz = chf.bmin[2] + (static_cast<float>(z) + 0.5f) * chf.cs;
            for (unsigned i = c.index, end = c.index + c.count; i < end; ++i) {
                const float wy = chf.bmin[1] + static_cast<float>(chf.spans[i].y) * chf.ch;
                bool inside = false;
                for (const NavBox& b : g.volumes)
                    inside |= wx >= b.min.x && wx <= b.max.x && wz >= b.min.z && wz <= b.max.z &&
                              wy >= b.min.y && wy <= b.max.y;
                if (!inside) chf.areas[i] = RC_NULL_AREA;
            }
        }
}

// One tile's Detour data; empty when the tile holds no walkable surface (or on a Recast failure,
// which `error` names).
std::vector<unsigned char> BuildTile(const NavGeometry& g, const std::vector<unsigned char>& areas,
                                     const NavMeshBuildSettings& s, const Grid& grid, int tx, int tz,
                                     std::string& error) {
    rcConfig cfg = grid.cfg;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs,
                pad = static_cast<float>(cfg.borderSize) * cfg.cs;
    std::copy(grid.bmin, grid.bmin + 3, cfg.bmin);
    std::copy(grid.bmax, grid.bmax + 3, cfg.bmax);
    // With 64 cells of 0.25 and a border of 5, a tile is 16 wide and the pad 1.25, so tile 1 is
    // built from 14.75 to 33.25 past the grid's corner. The y range stays that of the whole grid.
    cfg.bmin[0] = grid.bmin[0] + static_cast<float>(tx) * tileWorld - pad;
    cfg.bmin[2] = grid.bmin[2] + static_cast<float>(tz) * tileWorld - pad;
    cfg.bmax[0] = grid.bmin[0] + static_cast<float>(tx + 1) * tileWorld + pad;
    cfg.bmax[2] = grid.bmin[2] + static_cast<float>(tz + 1) * tileWorld + pad;
    if (!g.volumes.empty() && std::none_of(g.volumes.begin(), g.volumes.end(), [&](const NavBox& b) {
            return Overlaps(cfg.bmin, cfg.bmax, b.min, b.max);
        }))
        return {};

    // Only the triangles that reach into the tile (with its border) are rasterised.
    std::vector<int> tris;
    std::vector<unsigned char> triAreas;
    bool anyWalkable = false;
    for (size_t t = 0; t < areas.size(); ++t) {
        vec3 lo(1e30f), hi(-1e30f);
        for (int k = 0; k < 3; ++k) {
            vec3 v = g.vertices[static_cast<size_t>(g.triangles[3 * t + static_cast<size_t>(k)])];
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        if (!Overlaps(cfg.bmin, cfg.bmax, lo, hi)) continue;
        // The copied indices still point into the full vertex array, which is why all of
        // g.vertices is handed to the rasteriser.
        tris.insert(tris.end(), g.triangles.begin() + static_cast<long>(3 * t),
                    g.triangles.begin() + static_cast<long>(3 * t + 3));
        // Stays in step with tris, one area per copied triangle. Unwalkable triangles go in as
        // well, because walls and ceilings limit where an agent fits.
        triAreas.push_back(areas[t]);
        anyWalkable |= areas[t] == RC_WALKABLE_AREA;
    }
    if (!anyWalkable) return {};

    rcContext ctx(false);
    RecastScratch r;
    const int nv = static_cast<int>(g.vertices.size()), nt = static_cast<int>(triAreas.size());
    r.solid = rcAllocHeightfield();
    if (!r.solid ||
        !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return error = "out of memory for the heightfield", std::vector<unsigned char>{};
    if (!rcRasterizeTriangles(&ctx, &g.vertices[0].x, nv, tris.data(), triAreas.data(), nt, *r.solid,
                              cfg.walkableClimb))
        return error = "could not rasterise the geometry", std::vector<unsigned char>{};
    // These filters change the walkable marks on the solid spans, so they must run before the
    // compact heightfield is built from them. The first can make a low obstacle walkable again,
    // and the next two then still check it for ledges and headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    r.chf = rcAllocCompactHeightfield();
    if (!r.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.chf))
        return error = "could not build the compact heightfield", std::vector<unsigned char>{};
    for (const NavHull& h : g.hulls) {
        vec3 lo(1e30f), hi(-1e30f);
        std::vector<float> verts;
        for (vec2 p : h.footprint) {
            // A footprint is a 2D outline on the ground, so its y is the world's z.
            verts.insert(verts.end(), {p.x, 0.0f, p.y});
            lo = glm::min(lo, vec3(p.x, 0, p.y));
            hi = glm::max(hi, vec3(p.x, 0, p.y));
        }
        // The ground a box stands on is inside it, so the range starts a voxel lower.
        if (h.footprint.size() >= 3 && Overlaps(cfg.bmin, cfg.bmax, lo, hi))
            rcMarkConvexPolyArea(&ctx, verts.data(), static_cast<int>(h.footprint.size()), h.minY - cfg.ch,
                                 h.maxY, RC_NULL_AREA, *r.chf);
    }
    // Erosion comes after the hulls are marked, so the agent's radius is kept clear of them just
    // as of walls.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.chf))
        return error = "could not build regions", std::vector<unsigned char>{};
    // Clipping after erosion lets the mesh run right up to a volume's edge; done earlier, each
    // volume would lose a strip as wide as the agent's radius.
    ClipToVolumes(g, *r.chf);
    if (!rcBuildDistanceField(&ctx, *r.chf) ||
        !rcBuildRegions(&ctx, *r.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return error = "could not build regions", std::vector<unsigned char>{};
    r.cset = rcAllocContourSet();
    if (!r.cset || !rcBuildContours(&ctx, *r.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.cset))
        return error = "could not build contours", std::vector<unsigned char>{};
    // Nothing is left to walk on after filtering and erosion, which is not an error.
    if (r.cset->nconts == 0) return {};
    r.pmesh = rcAllocPolyMesh();
    if (!r.pmesh || !rcBuildPolyMesh(&ctx, *r.cset, cfg.maxVertsPerPoly, *r.pmesh))
        return error = "could not build polygons", std::vector<unsigned char>{};
    if (r.pmesh->npolys == 0) return {};
    r.dmesh = rcAllocPolyMeshDetail();
    if (!r.dmesh || !rcBuildPolyMeshDetail(&ctx, *r.pmesh, *r.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *r.dmesh))
        return error = "could not build the detail mesh", std::vector<unsigned char>{};
    // Queries include only polygons with kWalkFlag, so a polygon left at 0 is one no path can use.
    for (int i = 0; i < r.pmesh->npolys; ++i)
        r.pmesh->flags[i] = r.pmesh->areas[i] == RC_WALKABLE_AREA ? NavMeshBuilder::kWalkFlag : 0;

    // Fields not set below stay zero, so the tile gets no off-mesh connections.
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
    // These three are in world units, unlike their namesakes in cfg, which count cells.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    // Detour's second tile coordinate runs along the world's z.
    p.tileY = tz;
    // Recast has already taken the border off the polygon mesh's bounds, so neighbouring tiles
    // meet edge to edge; the bounds in cfg would overlap.
    rcVcopy(p.bmin, r.pmesh->bmin);
    rcVcopy(p.bmax, r.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size))
        return error = "a navmesh tile is too large", std::vector<unsigned char>{};
    // Detour allocated the data, so it is copied out and then released with dtFree.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    return out;
}

// The smallest number of bits that can count v things: 1 gives 0, 5 gives 3 and 8 gives 3.
int Log2Ceil(int v) {
    int bits = 0;
    while ((1 << bits) < v)
        ++bits;
    return bits;
}

}  // namespace

std::string NavMeshBuilder::Build(const NavGeometry& g, const NavMeshBuildSettings& s, NavTileSet& out) {
    out = NavTileSet{};
    std::vector<unsigned char> areas = MarkAreas(g, s.agentMaxSlope);
    Grid grid;
    if (g.empty() || !MakeGrid(g, areas, s, grid)) return "no walkable geometry";
    // Detour packs tile and polygon indices into 32-bit references, leaving at least 10 salt bits.
    const int tileBits = std::min(Log2Ceil(grid.tilesX * grid.tilesZ), 14);
    // With the cap of 14 bits, this refuses grids of more than 16384 tiles.
    if ((1 << tileBits) < grid.tilesX * grid.tilesZ)
        return "the walkable area is too large for the tile size";
    out.params.origin[0] = grid.bmin[0];
    out.params.origin[1] = grid.bmin[1];
    out.params.origin[2] = grid.bmin[2];
    out.params.tileWidth = out.params.tileHeight = static_cast<float>(grid.cfg.tileSize) * grid.cfg.cs;
    // Tiles and polygons share 22 bits. A grid of 3 by 4 tiles needs 4 bits, which gives room for
    // 16 tiles and leaves 18 bits, or 262144 polygons, for each.
    out.params.maxTiles = 1 << tileBits;
    out.params.maxPolys = 1 << (22 - tileBits);
    for (int tz = 0; tz < grid.tilesZ; ++tz)
        for (int tx = 0; tx < grid.tilesX; ++tx) {
            std::string error;
            std::vector<unsigned char> data = BuildTile(g, areas, s, grid, tx, tz, error);
            // Tiles built before the failure remain in `out`, so only an empty result string means
            // it is complete.
            if (!error.empty()) return error;
            // The ref is 0 because no dtNavMesh has taken the tile in yet.
            if (!data.empty()) out.tiles.push_back({0, std::move(data)});
        }
    if (out.tiles.empty()) return "no walkable surface is wide and tall enough for the agent";
    return {};
}

}  // namespace engine
#else

namespace engine {

// No Recast in the web build (Debian's source package of it cannot be had here): the browser
// loads the navmeshes baked with the content.
std::string NavMeshBuilder::Build(const NavGeometry&, const NavMeshBuildSettings&, NavTileSet&) {
    return "the web build loads the navmeshes baked with the content and builds none (run "
           "scripts/bake-navmesh)";
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
