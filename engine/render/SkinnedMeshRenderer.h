#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// One rigid piece of a character, carried by a bone.
struct SkinnedPart {
    Ref<Object> bone;  // null: the renderer's own object
    PrimitiveType primitive = PrimitiveType::Box;
    Mesh* mesh = nullptr;  // overrides primitive
    vec3 position{0};      // placement in the bone's space
    vec3 rotation{0};      // Euler degrees
    vec3 scale{1};
    int material = 0;  // slot in the renderer's material list (wraps around)

    static void Describe(Fields<SkinnedPart>& f);
};

/// Draws a character: a skinned `mesh` deformed by its bones on the GPU, and/or rigid parts over
/// bones, each with a slot of the renderer's material list (the skinned mesh uses slot 0). The
/// mesh's joints are found by name below `rootBone` (the renderer's own object when unset) the
/// first time it is drawn; whatever moves those objects (clips while alive, ragdoll bodies after
/// death) bends the mesh. Game code swaps the look by replacing every slot:
/// `auto m = r.materials(); ...; r.SetMaterials(m);`.
class SkinnedMeshRenderer final : public Component {
  public:
    std::vector<SkinnedPart> parts;
    Mesh* mesh = nullptr;
    Ref<Object> rootBone;

    static void Describe(Fields<SkinnedMeshRenderer>& f);

    /// A copy of the material list.
    std::vector<Material*> materials() const { return materials_; }
    void SetMaterials(std::vector<Material*> m);
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    /// The material a part is drawn with (null when the list is empty).
    Material* MaterialOf(const SkinnedPart& p) const;

    /// Joint matrices (bone world transform times inverse bind) of the skinned mesh, in the mesh
    /// skin's joint order; false when there is no skinned mesh or a joint's bone is missing
    /// (reported once, naming the bone).
    bool JointMatrices(std::vector<mat4>& out);
    /// Where the skinned mesh puts vertex i for these joint matrices (the vertex shader's math).
    static vec3 SkinPoint(const Mesh& mesh, size_t i, const std::vector<mat4>& joints);

  private:
    std::vector<Material*> materials_;
    std::vector<Ref<Transform>> bones_;  // resolved joints, in skin order
    const Mesh* boundMesh_ = nullptr;
    bool bindFailed_ = false;
    std::vector<Material*> authored_;  // the list before the first SetMaterials

  protected:
    void OnLiveChanged(bool live) override;
};

}  // namespace engine
