#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

/// A world-axis box (centre, half size) around what a draw covers; a negative half size stands for
/// "anywhere": never culled.
struct Bounds {
    vec3 centre{0};
    vec3 extent{-1};
    bool known() const { return extent.x >= 0; }
    /// The radius of the sphere around the box.
    float radius() const { return glm::length(extent); }
    /// How far the box's nearest point is from p (0 inside).
    float DistanceFrom(vec3 p) const { return glm::length(glm::max(glm::abs(p - centre) - extent, vec3(0))); }
};

/// The box around a mesh drawn with `model` (from the mesh's bounds).
Bounds WorldBounds(const Mesh& mesh, const mat4& model);
/// The box around a skinned mesh posed by `joints` (its joint spheres carried by them); "anywhere"
/// when the mesh has none.
Bounds SkinnedWorldBounds(const Mesh& mesh, const mat4* joints, size_t jointCount);
/// The smallest of the model matrix's axis scales.
float SmallestScale(const mat4& model);

/// The six planes of a view-projection's clip volume, pointing inward.
struct Frustum {
    vec4 planes[6];
    static Frustum Of(const mat4& viewProjection);
    /// False only when the box lies wholly outside one plane.
    bool Touches(const Bounds& b) const;
};

}  // namespace engine
