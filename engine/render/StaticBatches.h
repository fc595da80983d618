#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer;

/// Merges the live batched MeshRenderers into world-space meshes, one per look (the material but
/// its colour, which goes into the vertices) and square cell of the ground (by each renderer's
/// position), so each can be culled on its own; a cell
/// where some piece has a far version gets a far version too, made of those. A cell is merged
/// again only when its pieces change (a scene loads or unloads, a set of objects is shown or
/// goes); their transforms and material colours are read then and never again.
class StaticBatches {
  public:
    /// Metres across a cell.
    static constexpr float kCellSize = 12;

    /// Appends one draw per cell and material that has batched geometry, rebuilding first if
    /// `renderers` differs from the set of the last build.
    void Draw(const std::vector<const MeshRenderer*>& renderers, const Material& fallback,
              std::vector<MeshDraw>& out);
    size_t rebuilds() const { return rebuilds_; }

  private:
    /// The material a batch of `m` is drawn with: for an opaque one, a white one that looks like it
    /// in every other way (its colour goes into the vertices, so pieces that differ only in colour
    /// draw together); a see-through one stays itself.
    const Material* Look(const Material* m);

    struct Batch {
        std::vector<uint64_t> pieces;  // the creation order of each renderer merged into it
        std::unique_ptr<Mesh> mesh;
        /// Its far versions, each made of its pieces' next far versions (or their last).
        std::vector<std::unique_ptr<Mesh>> far;
    };
    using Key = std::tuple<const Material*, int, int>;
    void Rebuild(const std::vector<const MeshRenderer*>& renderers, const Material& fallback);
    std::vector<const MeshRenderer*> built_;
    std::map<Key, Batch> batches_;  // kept: the GPU copies follow `version`
    std::vector<std::unique_ptr<Material>> looks_;
    size_t rebuilds_ = 0;
};

}  // namespace engine
