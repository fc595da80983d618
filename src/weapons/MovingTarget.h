#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// Carries its object back and forth along `travel` (world units, from where it starts) at
/// `speed` units per second of game time, easing at the ends, so slow motion slows it too.
class MovingTarget final : public engine::Component {
  public:
    engine::vec3 travel{4, 0, 0};
    float speed = 2;
    float phase = 0;  // 0..1: where along the way it starts

    static void Describe(engine::Fields<MovingTarget>& f);
    void OnStart() override;
    void OnUpdate() override;

  private:
    engine::vec3 origin_{0};
    float t_ = 0;
};
