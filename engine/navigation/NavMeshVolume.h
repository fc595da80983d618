#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavGeometry.h"

namespace engine {

/// Marks where agents walk. A scene with any enabled volume gets a navmesh only inside its volumes
/// (their world-space bounds), so open ground nobody crosses costs neither build time nor memory.
/// Changes take effect at the next navmesh build of the scene.
class NavMeshVolume final : public Component {
  public:
    /// The box in the object's local space.
    vec3 center{0};
    vec3 size{1};

    /// World-space axis-aligned bounds of the box.
    NavBox Bounds() const;

    static void Describe(Fields<NavMeshVolume>& f);
};

}  // namespace engine
