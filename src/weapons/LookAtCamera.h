#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

/// Keeps its object turned toward the main camera, mirrored on its own x axis.
class LookAtCamera final : public engine::Component {
  public:
    static void Describe(engine::Fields<LookAtCamera>&) {}
    void OnStart() override;
    void OnUpdate() override;
};
