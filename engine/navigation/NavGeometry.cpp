/*
 * Gathers boxes as triangles for a navmesh build and reduces all the build's input to one 64-bit
 * digest. Each box adds vertices, triangles and one walkable flag per triangle in step, and
 * obstacles also add a convex footprint with a height range. The digest chains values through
 * HashBytes in a fixed order, so changing that order or the rounding makes existing bakes stop
 * matching.
 */
#include "engine/navigation/NavGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

// Bump when the build itself changes (Recast parameters, tiling, areas): every bake goes stale.
constexpr uint32_t kBuildVersion = 3;

// Running digest: each value is hashed as eight bytes, continuing from the result so far.
struct Hasher {
    uint64_t h = 14695981039346656037ull;
    void Int(int64_t v) { h = HashBytes(&v, sizeof v, h); }
    // Rounding to thousandths hides tiny float differences: 1.0001 and 1.0004 both count as 1000.
    void Metres(float v) { Int(static_cast<int64_t>(std::llround(static_cast<double>(v) * 1000.0))); }
    void Point(vec3 p) {
        Metres(p.x);
        Metres(p.y);
        Metres(p.z);
    }
};

// Convex hull of points in the x-z plane (monotone chain).
std::vector<vec2> ConvexHull(std::vector<vec2> p) {
    std::sort(p.begin(), p.end(), [](vec2 a, vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](vec2 o, vec2 a, vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<vec2> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        // A cross product of zero also pops, which removes duplicates and points along a straight
        // edge.
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The lower chain ends at the last point, so the way back starts at the one before it; t keeps
    // this loop from popping the finished lower chain.
    for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The walk ends on the point it began with, so the repeat is dropped: a square gives k = 5 and
    // keeps 4 points.
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

}  // namespace

uint64_t HashBytes(const void* data, size_t size, uint64_t hash) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string HashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

uint64_t SourceHash(const NavGeometry& g, const NavMeshBuildSettings& s) {
    Hasher h;
    h.Int(kBuildVersion);
    for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope})
        h.Metres(v);
    h.Int(s.tileSize);
    // Hashing the count first keeps values of one list from being taken for those of the next.
    h.Int(static_cast<int64_t>(g.vertices.size()));
    for (vec3 v : g.vertices)
        h.Point(v);
    h.Int(static_cast<int64_t>(g.triangles.size()));
    for (int i : g.triangles)
        h.Int(i);
    for (bool w : g.walkable)
        h.Int(w);
    h.Int(static_cast<int64_t>(g.hulls.size()));
    for (const NavHull& hull : g.hulls) {
        for (vec2 p : hull.footprint)
            h.Point(vec3(p.x, 0, p.y));
        h.Metres(hull.minY);
        h.Metres(hull.maxY);
    }
    h.Int(static_cast<int64_t>(g.volumes.size()));
    for (const NavBox& b : g.volumes) {
        h.Point(b.min);
        h.Point(b.max);
    }
    return h.h;
}

void NavGeometry::AddBox(const mat4& localToWorld, vec3 center, vec3 size, bool walkableArea) {
    int base = static_cast<int>(vertices.size());
    vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on x, y and z: i = 5 gives +x, -y, +z. The face table
        // below depends on this numbering.
        vec3 corner = center + vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        vertices.push_back(vec3(localToWorld * vec4(corner, 1)));
    }
    vec3 mid = vec3(localToWorld * vec4(center, 1));
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                    {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (auto& f : faces) {
        // Splits the face into a fan from its first corner: f[0], f[1], f[2], then f[0], f[2],
        // f[3].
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
    if (walkableArea) return;
    // The range starts inverted so that the first corner sets both ends.
    NavHull hull{{}, 1e30f, -1e30f};
    std::vector<vec2> corners;
    for (int i = 0; i < 8; ++i) {
        const vec3 v = vertices[static_cast<size_t>(base + i)];
        corners.emplace_back(v.x, v.z);
        hull.minY = std::min(hull.minY, v.y);
        hull.maxY = std::max(hull.maxY, v.y);
    }
    hull.footprint = ConvexHull(std::move(corners));
    hulls.push_back(std::move(hull));
}

}  // namespace engine
