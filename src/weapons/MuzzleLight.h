#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Light.h"

/// The brief light of a muzzle flash: while the flash emitter beside it has a live particle,
/// the scene's ambient light warms up a little, then settles back.
class MuzzleLight final : public engine::Component {
  public:
    engine::Color color{1, 0.7f, 0.35f, 1};
    float strength = 0.18f;

    static void Describe(engine::Fields<MuzzleLight>& f);
    void OnLateUpdate() override;
    void OnDisable() override;

  private:
    void Restore();
    engine::Ref<engine::RenderSettings> settings_;
    engine::Color base_{};
    bool lit_ = false;
};
