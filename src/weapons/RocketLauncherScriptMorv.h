#pragma once
#include "engine/render/SkinnedMeshRenderer.h"
#include "weapons/LauncherRig.h"

/// A rocket launcher driven by keyboard and pointer: the loaded rocket's model hides when the
/// single round is fired and shows again once the reload has brought a new one.
class RocketLauncherScriptMorv final : public LauncherRig {
  public:
    float aimFov = 18;
    engine::Ref<engine::SkinnedMeshRenderer> projectileRenderer;
    float showProjectileDelay = 0;

    RocketLauncherScriptMorv() {
        swayAmount = 0;
        maxSwayAmount = 0;
        swaySmoothValue = 0;
        grenadeSpawnDelay = 0;
    }
    static void Describe(engine::Fields<RocketLauncherScriptMorv>& f);
    AnimationNeeds Needs() const override;
    void OnCreate() override;

  protected:
    void Aim() override;
    void OnEmptied() override;

  private:
    engine::Routine ShowProjectileDelay();
};
