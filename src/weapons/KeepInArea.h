#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// Keeps its object's world x and z within a rectangle (min, max as x, z) after every frame's
/// moves, so a walker never leaves the yard through its walls.
class KeepInArea final : public engine::Component {
  public:
    engine::vec2 min{-10, -10};
    engine::vec2 max{10, 10};

    static void Describe(engine::Fields<KeepInArea>& f);
    void OnLateUpdate() override;
};
