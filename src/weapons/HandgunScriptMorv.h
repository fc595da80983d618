#pragma once
#include "weapons/MagazineRig.h"
#include "weapons/RigSights.h"

/// The rig of a pistol model: every raised shot flag fires (no rate gate), and so does its own
/// `shooting` switch. Of the sights it carries only scopes 2 and 3 and the iron sights.
class HandgunScriptMorv final : public MagazineRig, public Scope2, public Scope3, public IronSights {
  public:
    bool shooting = false;
    float sliderBackTimer = 1.58f;
    bool hasStartedSliderBack = false;
    int currentAmmo = 0;
    int ammo = 0;

    HandgunScriptMorv() { scope3TextureSize = 0.025f; }
    static void Describe(engine::Fields<HandgunScriptMorv>& f);
    void OnUpdate() override;

  private:
    engine::Routine HandgunSliderBackDelay();
};
