#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/type_precision.hpp>

#include "engine/content/Asset.h"
#include "engine/core/Math.h"

namespace engine {

/// The built-in shapes, each of unit size (box 1 m cube, sphere 1 m across, capsule 2 m tall and
/// 1 m across, cylinder 2 m tall and 1 m across, plane 10 m square facing +Y, quad 1 m facing +Z).
enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

/// The joints a skinned mesh is bound to: names of the bones (looked up below a renderer's root
/// bone) and, per joint, the matrix from the model's space into the joint's rest space.
struct MeshSkin {
    std::vector<std::string> jointNames;
    std::vector<mat4> inverseBind;
};

/// Largest joint count a skinned mesh may have: the GLES 3 vertex shader keeps the joint
/// matrices in a uniform array, and 48 of them fit the 256 vectors every WebGL 2 device offers.
inline constexpr size_t kMaxSkinJoints = 48;

/// Triangles for flat shading: every triangle has its own three vertices and a face normal.
/// `smoothNormals` (averaged over vertices at the same place) push the outline hull out without
/// cracks. JSON files with "type": "Mesh": { "vertices": [x,y,z, ...], "triangles": [i,j,k, ...] }.
/// Imported models add optional per-vertex arrays (empty or one entry per position): colours
/// that the material tints, texture coordinates, and for skinned meshes four joint indices and
/// weights per vertex.
class Mesh final : public Asset {
  public:
    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<vec3> smoothNormals;
    std::vector<vec4> colors;
    std::vector<vec2> uvs;
    std::vector<glm::u8vec4> joints;
    std::vector<vec4> weights;
    MeshSkin skin;         // empty unless skinned
    uint32_t version = 1;  // bump after changing the arrays
    vec3 boundsMin{0}, boundsMax{0};
    /// Per joint of a skinned mesh, the sphere (centre, radius) in the model's space around every
    /// vertex that joint moves: a posed mesh lies within these spheres carried by the joints.
    std::vector<vec4> jointSpheres;
    /// A version with less detail, drawn instead where `lowDetailFeature` (in this mesh's units:
    /// the largest thing it leaves out or simplifies, against the mesh its chain starts from)
    /// covers less than a pixel. It may have a far version of its own, with less still.
    const Mesh* lowDetail = nullptr;
    float lowDetailFeature = 0;
    /// 0 for a mesh as modelled, n for its far version n: pieces merged together take the versions
    /// of one level.
    int detailLevel = 0;

    /// Flat-shaded triangles from an indexed list (counter-clockwise faces are the front).
    static Mesh FromIndexed(const std::vector<vec3>& vertices, const std::vector<uint32_t>& triangles);
    /// The shared mesh of a primitive (null for None). Lives for the process.
    static const Mesh* Primitive(PrimitiveType type);
    size_t triangleCount() const { return positions.size() / 3; }
    bool skinned() const { return !skin.jointNames.empty() && joints.size() == positions.size(); }
    /// Averages the normals of vertices at the same place into `smoothNormals` and sets the bounds.
    void FinishSmoothNormals();
    /// Sets the bounds and, for a skinned mesh, the joint spheres from the vertices.
    void FinishBounds();
};

}  // namespace engine
