#pragma once
#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RangeTarget;

/// On a range bullet: finds what its flight line meets and, when the bullet gets there, leaves
/// the impact of that surface by its tag ("Wood", "Stone", "Metal", "Flesh"; `other` for anything
/// else), tells the target it hit, and goes away. Each impact template makes its own sound.
class SurfaceImpact final : public engine::Component {
  public:
    const engine::Template* wood = nullptr;
    const engine::Template* stone = nullptr;
    const engine::Template* metal = nullptr;
    const engine::Template* flesh = nullptr;
    const engine::Template* other = nullptr;
    float maxDistance = 400;

    static void Describe(engine::Fields<SurfaceImpact>& f);
    void OnStart() override;
    void OnLateUpdate() override;

    /// The surface template for an object: its own tag or the nearest tagged ancestor's.
    const engine::Template* ForSurface(engine::Object& o) const;

  private:
    const engine::Template* chosen_ = nullptr;
    engine::Ref<RangeTarget> target_;
    engine::vec3 start_{0}, point_{0}, normal_{0, 1, 0};
    float distance_ = -1;
};
