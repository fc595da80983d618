#include "engine/navigation/NavMesh.h"
#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>

#include <unordered_map>

// The filter is the package's on the web; the member that holds the native one only needs a type.
class dtQueryFilter {};

// clang-format off
// The browser's navmeshes live in the navigation package's own WebAssembly module, beside ours
// (web/navigation.js): a mesh is a handle there, and queries copy a few floats each way.
EM_JS(int, slowfire_nav_import, (const unsigned char* bytes, int size), {
    return Module["slowfireNav"] ? Module["slowfireNav"].importTileSet(HEAPU8.subarray(bytes, bytes + size))
                                 : 0;
});
EM_JS(void, slowfire_nav_free, (int mesh), { Module["slowfireNav"].free(mesh); });
EM_JS(int, slowfire_nav_polygons, (int mesh), { return Module["slowfireNav"].polygonCount(mesh); });
// io: in from[3], to or extents[3]; out written from io[6] on. Each returns a count or 0.
EM_JS(int, slowfire_nav_nearest, (int mesh, float* io),
      { return Module["slowfireNav"].nearest(mesh, HEAPF32.subarray(io >> 2, (io >> 2) + 16)); });
EM_JS(int, slowfire_nav_path, (int mesh, float* io, int maxCorners), {
    return Module["slowfireNav"].path(mesh, HEAPF32.subarray(io >> 2, (io >> 2) + 6 + 3 * maxCorners),
                                      maxCorners);
});
EM_JS(int, slowfire_nav_move, (int mesh, float* io),
      { return Module["slowfireNav"].moveAlongSurface(mesh, HEAPF32.subarray(io >> 2, (io >> 2) + 16)); });
// clang-format on

namespace engine {

namespace {
constexpr int kMaxCorners = 256;
// Handles of the package's meshes, by the NavMesh that owns each.
std::unordered_map<const NavMesh*, int>& Handles() {
    static std::unordered_map<const NavMesh*, int> h;
    return h;
}
int HandleOf(const NavMesh* m) {
    auto it = Handles().find(m);
    return it == Handles().end() ? 0 : it->second;
}
}  // namespace

NavMesh::~NavMesh() {
    if (int h = HandleOf(this)) slowfire_nav_free(h);
    Handles().erase(this);
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry&, const NavMeshBuildSettings&, std::string* error) {
    if (error) *error = "the web build loads navmeshes baked with the content; it builds none";
    return nullptr;
}

int NavMesh::polygonCount() const {
    const int h = HandleOf(this);
    return h ? slowfire_nav_polygons(h) : 0;
}

bool NavMesh::SamplePosition(vec3 p, vec3& out, float maxDistance) const {
    float io[16] = {p.x, p.y, p.z, maxDistance, maxDistance, maxDistance};
    if (!slowfire_nav_nearest(HandleOf(this), io)) return false;
    out = vec3(io[6], io[7], io[8]);
    return glm::length(out - p) <= maxDistance;
}

bool NavMesh::FindPath(vec3 from, vec3 to, std::vector<uint64_t>& polys, std::vector<vec3>& corners) const {
    polys.clear();
    corners.clear();
    float io[6 + 3 * kMaxCorners] = {from.x, from.y, from.z, to.x, to.y, to.z};
    const int n = slowfire_nav_path(HandleOf(this), io, kMaxCorners);
    for (int i = 0; i < n; ++i)
        corners.emplace_back(io[6 + 3 * i], io[7 + 3 * i], io[8 + 3 * i]);
    return !corners.empty();
}

bool NavMesh::CalculatePath(vec3 from, vec3 to, std::vector<vec3>& corners) const {
    std::vector<uint64_t> polys;
    return FindPath(from, to, polys, corners);
}

bool NavMesh::MoveAlongSurface(vec3 from, vec3 to, vec3& out) const {
    float io[16] = {from.x, from.y, from.z, to.x, to.y, to.z};
    if (!slowfire_nav_move(HandleOf(this), io)) return false;
    out = vec3(io[6], io[7], io[8]);
    return true;
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
