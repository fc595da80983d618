#pragma once
#include "weapons/AutomaticGunScriptMorv.h"
#include "weapons/GameRig.h"

/// The rig of a pistol model: every raised shot flag fires (no rate gate). Of the sights it
/// carries only scopes 2 and 3.
class HandgunScriptMorv final : public GameRig {
  public:
    bool shooting = false;
    bool silencer = false;
    float sliderBackTimer = 1.58f;
    bool hasStartedSliderBack = false;
    int currentAmmo = 0;
    int ammo = 0;
    bool enableMuzzleflash = true;
    AutomaticGunScriptMorv::prefabs Prefabs;
    AutomaticGunScriptMorv::spawnpoints Spawnpoints;
    AutomaticGunScriptMorv::soundClips SoundClips;

    HandgunScriptMorv() { scope3TextureSize = 0.025f; }
    static void Describe(engine::Fields<HandgunScriptMorv>& f);
    AnimationNeeds Needs() const override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    engine::Routine HandgunSliderBackDelay();
};
