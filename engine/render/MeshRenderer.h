#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Draws a primitive (or `mesh`, when set) at its object's transform with materials[0].
class MeshRenderer final : public Component {
  public:
    PrimitiveType primitive = PrimitiveType::Box;
    Mesh* mesh = nullptr;  // overrides primitive
    std::vector<Material*> materials;

    static void Describe(Fields<MeshRenderer>& f);

    /// The mesh that is drawn; null when there is none.
    const Mesh* drawnMesh() const { return mesh ? mesh : Mesh::Primitive(primitive); }
    Material* material() const { return materials.empty() ? nullptr : materials.front(); }

  protected:
    void OnLiveChanged(bool live) override;
};

}  // namespace engine
