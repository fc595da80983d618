#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/content/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

/// One node of a model's hierarchy, in the file's order; children keep the file's order too.
struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    vec3 translation{0};
    quat rotation{1, 0, 0, 0};
    vec3 scale{1};
    int mesh = -1;  // index into Model::meshes
    int skin = -1;  // the glTF skin the node's mesh is bound with
    /// Names from the scene root down to this node, "Armature/Hips/Spine": the path that the
    /// model's clips and a renderer's bone lookup use.
    std::string path;
};

/// A glTF 2.0 binary (.glb) read into the engine's own assets. The model owns its parts; content
/// names each by the file's path and the part's name:
///
///   models/enemy.glb#meshes/Enemy        a Mesh (primitives merged, skinned if its node has a skin)
///   models/enemy.glb#materials/Cloth     a Material (base colour, texture, emissive)
///   models/enemy.glb#animations/Run      an AnimationClip
///
/// A mesh's primitives are merged into one draw: each primitive's base colour is multiplied into
/// its vertex colours, so a renderer's material only tints the whole mesh (a dead-body material
/// darkens a character but keeps its clothes apart). Clip curves address nodes by their path
/// from the scene root, so an Animator on the object that stands for the scene plays them; glTF
/// rotations become quaternion curves, translations and scales position and scale curves.
class Model final : public Asset {
  public:
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // the scene's root nodes, in order
    std::vector<std::unique_ptr<Mesh>> meshes;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<AnimationClip>> animations;
    std::vector<std::string> meshNames, materialNames, animationNames;

    /// Meshes named "<name>_LOD1" to "<name>_LOD3" are far versions of the mesh "<name>"
    /// (Mesh::lowDetail, each after the one before): version n leaves out or simplifies only what
    /// is under kFarFeatures[n - 1] across, in the model's units (the Blender scripts'
    /// FAR_FEATURES). A model's scene skips the nodes that carry one.
    static constexpr float kFarFeatures[] = {0.01f, 0.03f, 0.16f};
    /// 1 to 3 for a far version's name, 0 for any other.
    static int FarLevel(std::string_view meshName);

    /// "meshes/<name>", "materials/<name>" or "animations/<name>"; null when there is none.
    Asset* Part(const std::string& name) override;

    /// Reads a .glb file; null with error set ("<rel>: <what is wrong>") on bad content.
    static std::unique_ptr<Model> Read(const std::string& rel, const std::string& fullPath,
                                       std::string& error);
    /// The same from bytes in memory (tests); rel names the file in errors and sub-asset paths.
    static std::unique_ptr<Model> Parse(const std::string& rel, const std::vector<uint8_t>& bytes,
                                        std::string& error);
    /// The first node with that name, or -1.
    int FindNode(const std::string& name) const;
};

/// Registers the ".glb" loader with the asset registry.
void RegisterModelLoaders();

}  // namespace engine
