#pragma once
#include "weapons/MagazineRig.h"
#include "weapons/RigSights.h"

/// The rig of an automatic gun model: turns the player's shot and reload flags into the firing
/// animation, flash, sound, visual bullet and casing, and the reload animation. A fire gate
/// limits the look and sound to fireRate shots a second.
class AutomaticGunScriptMorv final : public MagazineRig, public RigSights {
  public:
    float lastFired = 0;
    float fireRate = 0;
    bool isRunning = false;
    float lightDuration = 0.02f;

    static void Describe(engine::Fields<AutomaticGunScriptMorv>& f);
    void OnUpdate() override;
};
