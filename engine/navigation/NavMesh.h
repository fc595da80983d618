#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavTileSet.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

/// One navmesh, built with Recast or loaded from baked tiles, and queried with Detour.
class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds a navmesh; null (and `error` says why) when the geometry has no walkable surface.
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                          std::string* error = nullptr);
    /// A navmesh of saved tiles (built for `settings`); null (and `error` says why) when Detour
    /// refuses them.
    static std::unique_ptr<NavMesh> FromTiles(const NavTileSet& tiles, const NavMeshBuildSettings& settings,
                                              std::string* error = nullptr);
    /// The mesh's tiles, as a file holds them.
    NavTileSet Tiles() const;

    /// The nearest navmesh point within maxDistance (horizontal and vertical search box) of p.
    bool SamplePosition(vec3 p, vec3& out, float maxDistance) const;
    /// Corners of the straight path from `from` to `to` (both snapped to the mesh); false when
    /// either end is off the mesh. When `to` is unreachable the path ends at its nearest point.
    bool CalculatePath(vec3 from, vec3 to, std::vector<vec3>& corners) const;
    /// Polygon corridor and straight-path corners from `from` to `to`; false when either end is off
    /// the mesh.
    bool FindPath(vec3 from, vec3 to, std::vector<uint64_t>& polys, std::vector<vec3>& corners) const;
    /// Whether an agent standing at `from` can walk to within `within` metres of `to`: the mesh
    /// under `from` (within 2 m across, 4 m up or down) connects to a mesh point at most `within`
    /// from `to`. False when `from` is off the mesh.
    bool CanReach(vec3 from, vec3 to, float within) const;
    /// Slides from `from` toward `to` over the mesh surface (stopping at its edges); out is on the mesh.
    bool MoveAlongSurface(vec3 from, vec3 to, vec3& out) const;
    /// Polygon count of the mesh (tests and diagnostics).
    int polygonCount() const;
    /// Tile count of the mesh.
    int tileCount() const;
    const NavMeshBuildSettings& settings() const { return settings_; }
    /// True when the mesh came from baked data rather than a build.
    bool baked() const { return baked_; }
    void MarkBaked() { baked_ = true; }

    dtNavMesh* detourMesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter& filter() const { return *filter_; }

  private:
    NavMesh() = default;
    NavMeshBuildSettings settings_;
    bool baked_ = false;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
};

}  // namespace engine
