/*
 * Builds world-axis boxes around placed or posed meshes and tests them against the six planes of a
 * clip volume. Both builders give a centre and a half size, the form the plane test reads. A box
 * left at its default negative half size passes the test, so a mesh with unusable joint data
 * counts as visible instead of vanishing.
 */
#include "engine/render/Culling.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float LargestScale(const mat4& m) {
    return std::max({glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))});
}

}  // namespace

float SmallestScale(const mat4& m) {
    return std::min({glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))});
}

Bounds WorldBounds(const Mesh& mesh, const mat4& model) {
    const vec3 centre = (mesh.boundsMin + mesh.boundsMax) * 0.5f,
               half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    // The half size of the placed box's world-axis box.
    const glm::mat3 a(model);
    // A box with half size (1, 2, 3) turned 90 degrees about y gets half size (3, 2, 1).
    return {vec3(model * vec4(centre, 1)),
            glm::abs(a[0]) * half.x + glm::abs(a[1]) * half.y + glm::abs(a[2]) * half.z};
}

Bounds SkinnedWorldBounds(const Mesh& mesh, const mat4* joints, size_t jointCount) {
    if (mesh.jointSpheres.empty() || jointCount < mesh.jointSpheres.size()) return {};
    vec3 lo(0), hi(0);
    bool any = false;
    for (size_t j = 0; j < mesh.jointSpheres.size(); ++j) {
        const vec4 s = mesh.jointSpheres[j];
        if (s.w < 0) continue;
        const vec3 c = vec3(joints[j] * vec4(vec3(s), 1));
        // The largest axis scale is used because a sphere has one radius: scales of 1, 2 and 1
        // turn 0.5 into 1.
        const float r = s.w * LargestScale(joints[j]);
        lo = any ? glm::min(lo, c - r) : c - r;
        hi = any ? glm::max(hi, c + r) : c + r;
        any = true;
    }
    if (!any) return {};
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

Frustum Frustum::Of(const mat4& m) {
    // Rows of the matrix (glm is column-major): each plane is row 3 plus or minus row 0, 1 or 2.
    auto row = [&m](int r) { return vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Frustum f;
    const vec4 w = row(3);
    for (int axis = 0; axis < 3; ++axis) {
        f.planes[axis * 2] = w + row(axis);
        f.planes[axis * 2 + 1] = w - row(axis);
    }
    for (vec4& p : f.planes)
        p /= std::max(glm::length(vec3(p)), 1e-12f);
    return f;
}

bool Frustum::Touches(const Bounds& b) const {
    if (!b.known()) return true;
    // With plane (1, 0, 0, 1) and a half size of 1 on x, a centre at x = -3 gives -2 < -1 and
    // fails, while x = -1.5 gives -0.5 and passes.
    for (const vec4& p : planes)
        if (glm::dot(vec3(p), b.centre) + p.w < -glm::dot(glm::abs(vec3(p)), b.extent)) return false;
    return true;
}

}  // namespace engine
