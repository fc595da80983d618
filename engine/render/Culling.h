#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

/// A sphere as (centre, radius); a negative radius stands for "anywhere": never culled.
using Sphere = vec4;

/// The sphere around a mesh drawn with `model` (from the mesh's bounds).
Sphere BoundingSphere(const Mesh& mesh, const mat4& model);
/// The sphere around a skinned mesh posed by `joints` (its joint spheres carried by them); the
/// "anywhere" sphere when the mesh has none.
Sphere SkinnedBoundingSphere(const Mesh& mesh, const mat4* joints, size_t jointCount);
/// The smallest of the model matrix's axis scales.
float SmallestScale(const mat4& model);

/// The six planes of a view-projection's clip volume, pointing inward.
struct Frustum {
    vec4 planes[6];
    static Frustum Of(const mat4& viewProjection);
    /// False only when the sphere lies wholly outside one plane.
    bool Touches(Sphere s) const;
};

}  // namespace engine
