#pragma once
#include "engine/animation/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

/// Draws the bow while the primary pointer button is held and lets go when it is released,
/// through the state machine's bool "Drawing".
class ExampleBowUserControl final : public engine::Component {
  public:
    engine::Ref<engine::Animator> animator;
    int paramHash = engine::Animator::StringToHash("Drawing");

    static void Describe(engine::Fields<ExampleBowUserControl>& f);
    void OnStart() override;
    void OnUpdate() override;
};
