#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

/// Spins its object by half a degree about each of its own axes every frame, so the spin rate
/// follows the frame rate.
class SimpleRotate final : public engine::Component {
  public:
    static void Describe(engine::Fields<SimpleRotate>&) {}
    void OnUpdate() override;
};
