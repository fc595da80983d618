#pragma once
#include <cstdint>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Math.h"

namespace engine {

/// The built-in shapes, each of unit size (box 1 m cube, sphere 1 m across, capsule 2 m tall and
/// 1 m across, cylinder 2 m tall and 1 m across, plane 10 m square facing +Y, quad 1 m facing +Z).
enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

/// Triangles for flat shading: every triangle has its own three vertices and a face normal.
/// `smoothNormals` (averaged over vertices at the same place) push the outline hull out without
/// cracks. JSON files with "type": "Mesh": { "vertices": [x,y,z, ...], "triangles": [i,j,k, ...] }.
class Mesh final : public Asset {
  public:
    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<vec3> smoothNormals;
    uint32_t version = 1;  // bump after changing the arrays
    vec3 boundsMin{0}, boundsMax{0};

    /// Flat-shaded triangles from an indexed list (counter-clockwise faces are the front).
    static Mesh FromIndexed(const std::vector<vec3>& vertices, const std::vector<uint32_t>& triangles);
    /// The shared mesh of a primitive (null for None). Lives for the process.
    static const Mesh* Primitive(PrimitiveType type);
    size_t triangleCount() const { return positions.size() / 3; }
};

}  // namespace engine
