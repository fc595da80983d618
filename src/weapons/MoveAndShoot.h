#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

/// Walks its object from the keyboard axes and turns it from the pointer: every frame a turn
/// about its own up axis by "Mouse X" x frame time x speedRot degrees; every physics step a move
/// in its own space by ("Vertical" x speed, 0, -"Horizontal" x speed). Moving on physics steps
/// keeps the walking pace the same whatever the frame rate.
class MoveAndShoot final : public engine::Component {
  public:
    float speed = 0.05f;     // units per physics step per unit of axis
    float speedRot = 25.0f;  // degrees per second per unit of axis

    static void Describe(engine::Fields<MoveAndShoot>& f);
    void OnUpdate() override;
    void OnFixedUpdate() override;
};
