#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer;

/// Merges the live batched MeshRenderers into one world-space mesh per material. Rebuilt only
/// when the set of batched renderers changes (a scene loads or unloads); their transforms are
/// read then and never again.
class StaticBatches {
  public:
    /// Appends one draw per material that has batched geometry, rebuilding first if `renderers`
    /// differs from the set of the last build.
    void Draw(const std::vector<const MeshRenderer*>& renderers, const Material& fallback,
              std::vector<MeshDraw>& out);
    size_t rebuilds() const { return rebuilds_; }
    /// From now until Release, a rebuild builds new meshes and keeps the ones it replaces, unchanged
    /// and alive (a replay of a scene that has gone still draws them).
    void Hold() { held_ = true; }
    /// Ends a hold; the meshes kept meanwhile are freed after `forget` saw each of them.
    void Release(const std::function<void(const Mesh*)>& forget);

  private:
    void Rebuild(const std::vector<const MeshRenderer*>& renderers, const Material& fallback);
    std::vector<const MeshRenderer*> built_;
    std::map<const Material*, std::unique_ptr<Mesh>> meshes_;  // kept: the GPU copies follow `version`
    std::vector<std::unique_ptr<Mesh>> kept_;                  // replaced while held
    bool held_ = false;
    size_t rebuilds_ = 0;
};

}  // namespace engine
