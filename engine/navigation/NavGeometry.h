#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Settings of a navmesh build.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;    // horizontal voxel size, metres
    float cellHeight = 0.1f;  // vertical voxel size, metres
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45;  // degrees
    /// Tile edge in cells: Recast builds one tile at a time and leaves tiles without ground out.
    int tileSize = 64;
};

/// An axis-aligned world box a scene limits its navmesh to (see NavMeshVolume).
struct NavBox {
    vec3 min{0};
    vec3 max{0};
};

/// The footprint of a solid obstacle (a convex polygon in x, z) and its height range: ground
/// inside it is never walkable.
struct NavHull {
    std::vector<vec2> footprint;
    float minY = 0;
    float maxY = 0;
};

/// Triangles of the scene geometry a navmesh is built from, with an area per triangle.
struct NavGeometry {
    std::vector<vec3> vertices;
    std::vector<int> triangles;  // three vertex indices each
    std::vector<bool> walkable;  // one per triangle: false for obstacles
    /// Where agents walk: when not empty, the navmesh covers only these boxes.
    std::vector<NavBox> volumes;
    /// Solid obstacles (Recast sees only surfaces, so the ground inside a closed box would count).
    std::vector<NavHull> hulls;
    /// Appends a box (8 corners of the local unit box transformed by m around a size); an obstacle
    /// box also gets its hull.
    void AddBox(const mat4& localToWorld, vec3 center, vec3 size, bool walkableArea);
    bool empty() const { return triangles.empty(); }
};

/// A digest of everything a build reads (geometry, volumes, settings and the build's own version),
/// so baked data can be matched to the scene state it was made from. Positions count to the
/// millimetre, so the same scene gives the same digest on every platform.
uint64_t SourceHash(const NavGeometry& geometry, const NavMeshBuildSettings& settings);

/// The digest as 16 lower-case hex digits (how files store it).
std::string HashText(uint64_t hash);

/// FNV-1a over bytes, continuing from `hash`.
uint64_t HashBytes(const void* data, size_t size, uint64_t hash = 14695981039346656037ull);

}  // namespace engine
