#pragma once
#include <functional>
#include <string>

#include "engine/render/SkinnedMeshRenderer.h"
#include "game/WeaponData.h"
#include "weapons/GunRig.h"
#include "weapons/RigLayout.h"
#include "weapons/RigSights.h"

/// What the three rigs driven by the player's flags share beyond every rig's layout: the stored
/// weapon record, the reload delay, the stored name, the bullet speed, the sights they carry
/// without reading them, and the cartridge shown in the magazine (automatic guns and pistols).
class GameRig : public GunRig, public RigSights {
  public:
    WeaponData* weaponPrefs = nullptr;
    float timer = 0.2f;
    std::string storedWeaponName;
    float bulletForce = 400;
    float showBulletInMagDelay = 0.6f;
    engine::Ref<engine::SkinnedMeshRenderer> bulletInMagRenderer;

  protected:
    /// Before the first frame: remember the name and rest position, load the shot clip, and
    /// store the player's weapon record.
    void StartRig(engine::AudioClip* shootSound);
    /// The reload delay: while the flag is up the countdown runs, and at zero `start` runs once;
    /// when the flag falls after a reload the rig re-arms with `rearm`.
    void ReloadStep(bool flag, float rearm, const std::function<void()>& start);
    /// Waits showBulletInMagDelay of game time, then shows the magazine's cartridge.
    engine::Routine ShowBulletInMag();
    /// Reloading while the base layer plays either magazine reload.
    void AnimationCheck();
};
