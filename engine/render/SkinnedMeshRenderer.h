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

/// Draws a character's rigid parts over its bones, each with a slot of the renderer's material
/// list. Game code swaps the look by replacing every slot: `auto m = r.materials(); ...;
/// r.SetMaterials(m);`.
class SkinnedMeshRenderer final : public Component {
  public:
    std::vector<SkinnedPart> parts;

    static void Describe(Fields<SkinnedMeshRenderer>& f);

    /// A copy of the material list.
    std::vector<Material*> materials() const { return materials_; }
    void SetMaterials(std::vector<Material*> m);
    Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    /// The material a part is drawn with (null when the list is empty).
    Material* MaterialOf(const SkinnedPart& p) const;

  private:
    std::vector<Material*> materials_;
    std::vector<Material*> authored_;  // the list before the first SetMaterials

  protected:
    void OnLiveChanged(bool live) override;
};

}  // namespace engine
