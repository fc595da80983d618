#pragma once
#include <functional>
#include <string>

#include "game/WeaponData.h"
#include "weapons/GunRig.h"
#include "weapons/RigLayout.h"

/// What the three rigs driven by the player's flags share beyond every rig's layout: the stored
/// weapon record, the reload delay, the stored name, the bullet speed and the cartridge templates.
/// They read the game only through RigLayout.h.
class GameRig : public GunRig {
  public:
    WeaponData* weaponPrefs = nullptr;
    float timer = 0.2f;
    std::string storedWeaponName;
    float bulletForce = 400;
    prefabs Prefabs;
    /// The rounds the gameplay field shows: one spent per shot, all back at each reload.
    rig::Magazine magazine;

    /// At creation: the model's own state machine.
    void OnCreate() override;

  protected:
    /// Before the first frame: remember the name and rest position, load the shot clip, and
    /// store the player's weapon record.
    void StartRig(engine::AudioClip* shootSound);
    /// The reload delay: while the flag is up (or the magazine ran dry) the countdown runs, and at
    /// zero the magazine refills and `start` runs once; when the flag falls after a reload the rig
    /// re-arms with `rearm`.
    void ReloadStep(bool flag, float rearm, const std::function<void()>& start);
    /// A round of the shot just fired leaves the magazine; the last one sends the rig to reload.
    void SpendRound();

  private:
    bool dry_ = false;
};
