#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

/// Settings of a navmesh build.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;    // horizontal voxel size, metres
    float cellHeight = 0.1f;  // vertical voxel size, metres
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;  // degrees
};

/// Triangles of the scene geometry a navmesh is built from, with an area per triangle.
struct NavGeometry {
    std::vector<vec3> vertices;
    std::vector<int> triangles;  // three vertex indices each
    std::vector<bool> walkable;  // one per triangle: false for obstacles
    /// Appends a box (8 corners of the local unit box transformed by m around a size).
    void AddBox(const mat4& localToWorld, vec3 center, vec3 size, bool walkableArea);
    bool empty() const { return triangles.empty(); }
};

/// One navmesh, built with Recast and queried with Detour.
class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Builds a navmesh; null (and `error` says why) when the geometry has no walkable surface.
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                          std::string* error = nullptr);

    /// The nearest navmesh point within maxDistance (horizontal and vertical search box) of p.
    bool SamplePosition(vec3 p, vec3& out, float maxDistance) const;
    /// Corners of the straight path from `from` to `to` (both snapped to the mesh); false when
    /// either end is off the mesh. When `to` is unreachable the path ends at its nearest point.
    bool CalculatePath(vec3 from, vec3 to, std::vector<vec3>& corners) const;
    /// Polygon corridor and straight-path corners from `from` to `to`; false when either end is off
    /// the mesh.
    bool FindPath(vec3 from, vec3 to, std::vector<uint64_t>& polys, std::vector<vec3>& corners) const;
    /// Slides from `from` toward `to` over the mesh surface (stopping at its edges); out is on the mesh.
    bool MoveAlongSurface(vec3 from, vec3 to, vec3& out) const;
    /// Polygon count of the built mesh (tests and diagnostics).
    int polygonCount() const;
    const NavMeshBuildSettings& settings() const { return settings_; }

    dtNavMesh* detourMesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    const dtQueryFilter& filter() const { return *filter_; }

  private:
    NavMesh() = default;
    NavMeshBuildSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
};

}  // namespace engine
