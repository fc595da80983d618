#include "engine/navigation/NavMesh.h"
#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>

#include <unordered_map>

#include "engine/core/Log.h"

// The filter is the package's on the web; the member that holds the native one only needs a type.
class dtQueryFilter {};

// clang-format off
// The browser's navmeshes live in the navigation package's own WebAssembly module, beside ours
// (web/navigation.js): a mesh is a handle there, and queries copy a few floats each way.
EM_JS(int, slowfire_nav_import, (const unsigned char* bytes, int size), {
    return Module["slowfireNav"] ? Module["slowfireNav"].importTileSet(HEAPU8.subarray(bytes, bytes + size)) : 0;
});
EM_JS(void, slowfire_nav_free, (int mesh), { Module["slowfireNav"].free(mesh); });
EM_JS(int, slowfire_nav_polygons, (int mesh), { return Module["slowfireNav"].polygonCount(mesh); });
EM_JS(int, slowfire_nav_tiles, (int mesh), { return Module["slowfireNav"].tileCount(mesh); });
// io: in from[3], to or extents[3]; out written from io[6] on. Each returns a count or 0.
EM_JS(int, slowfire_nav_nearest, (int mesh, float* io), {
    return Module["slowfireNav"].nearest(mesh, HEAPF32.subarray(io >> 2, (io >> 2) + 16));
});
EM_JS(int, slowfire_nav_path, (int mesh, float* io, int maxCorners), {
    return Module["slowfireNav"].path(mesh, HEAPF32.subarray(io >> 2, (io >> 2) + 6 + 3 * maxCorners), maxCorners);
});
EM_JS(int, slowfire_nav_reach, (int mesh, float* io, float within), {
    return Module["slowfireNav"].canReach(mesh, HEAPF32.subarray(io >> 2, (io >> 2) + 16), within);
});
EM_JS(int, slowfire_nav_move, (int mesh, float* io), {
    return Module["slowfireNav"].moveAlongSurface(mesh, HEAPF32.subarray(io >> 2, (io >> 2) + 16));
});
// clang-format on

namespace engine {

namespace {
constexpr int kMaxCorners = 256;
// The package's mesh of each NavMesh, and the tiles it was made of (Detour keeps its own copy).
struct WebMesh {
    int handle = 0;
    NavTileSet tiles;
};
std::unordered_map<const NavMesh*, WebMesh>& Meshes() {
    static std::unordered_map<const NavMesh*, WebMesh> m;
    return m;
}
int HandleOf(const NavMesh* m) {
    auto it = Meshes().find(m);
    return it == Meshes().end() ? 0 : it->second.handle;
}
}  // namespace

NavMesh::~NavMesh() {
    if (int h = HandleOf(this)) slowfire_nav_free(h);
    Meshes().erase(this);
}

std::unique_ptr<NavMesh> NavMesh::FromTiles(const NavTileSet& tiles, const NavMeshBuildSettings& settings,
                                            std::string* error) {
    const std::vector<unsigned char> bytes = tiles.Write();
    const int handle = slowfire_nav_import(bytes.data(), int(bytes.size()));
    if (!handle) {
        if (error) *error = "the browser's navigation module did not take the tile set";
        return nullptr;
    }
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->settings_ = settings;
    Meshes()[nav.get()] = {handle, tiles};
    return nav;
}

NavTileSet NavMesh::Tiles() const {
    auto it = Meshes().find(this);
    return it == Meshes().end() ? NavTileSet{} : it->second.tiles;
}

int NavMesh::polygonCount() const {
    const int h = HandleOf(this);
    return h ? slowfire_nav_polygons(h) : 0;
}

int NavMesh::tileCount() const {
    const int h = HandleOf(this);
    return h ? slowfire_nav_tiles(h) : 0;
}

bool NavMesh::SamplePosition(vec3 p, vec3& out, float maxDistance) const {
    float io[16] = {p.x, p.y, p.z, maxDistance, maxDistance, maxDistance};
    if (!slowfire_nav_nearest(HandleOf(this), io)) return false;
    out = vec3(io[6], io[7], io[8]);
    return glm::length(out - p) <= maxDistance;
}

bool NavMesh::FindPath(vec3 from, vec3 to, std::vector<uint64_t>& polys, std::vector<vec3>& corners) const {
    polys.clear();  // the corridor stays in the package; callers here read the corners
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

bool NavMesh::CanReach(vec3 from, vec3 to, float within) const {
    float io[16] = {from.x, from.y, from.z, to.x, to.y, to.z};
    return slowfire_nav_reach(HandleOf(this), io, within) != 0;
}

bool NavMesh::MoveAlongSurface(vec3 from, vec3 to, vec3& out) const {
    float io[16] = {from.x, from.y, from.z, to.x, to.y, to.z};
    if (!slowfire_nav_move(HandleOf(this), io)) return false;
    out = vec3(io[6], io[7], io[8]);
    return true;
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
