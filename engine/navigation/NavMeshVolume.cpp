/*
 * Exposes a volume's local box as fields and converts it to world-space bounds.
 */
#include "engine/navigation/NavMeshVolume.h"

#include "engine/core/Transform.h"

namespace engine {

void NavMeshVolume::Describe(Fields<NavMeshVolume>& f) {
    f.Field("center", &NavMeshVolume::center);
    f.Field("size", &NavMeshVolume::size);
}

NavBox NavMeshVolume::Bounds() const {
    NavBox b{vec3(1e30f), vec3(-1e30f)};
    const mat4& m = transform().localToWorld();
    const vec3 h = size * 0.5f;
    // The bits of i choose the signs of a corner: 5 gives +x, -y, +z. Rotation can make any corner
    // the outermost.
    for (int i = 0; i < 8; ++i) {
        const vec3 p =
            vec3(m * vec4(center + vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z), 1));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

}  // namespace engine
