#pragma once
#include "engine/render/SkinnedMeshRenderer.h"
#include "weapons/GameRig.h"

/// What the automatic gun's rig and the pistol's share beyond the game-driven rigs' part: a
/// magazine (its cartridge shown after a delay, the "Reload Out Of Ammo" reload with its sound),
/// the silencer, the muzzle switch, and the spawn-point and sound-clip records, which the pistol
/// takes from the automatic gun.
class MagazineRig : public GameRig {
  public:
    struct spawnpoints {
        engine::Ref<engine::Transform> casingSpawnPoint;
        engine::Ref<engine::Transform> bulletSpawnPoint;
        engine::Ref<engine::Transform> grenadeSpawnPoint;
        static void Describe(engine::Fields<spawnpoints>& f);
    };
    struct soundClips {
        engine::AudioClip* shootSound = nullptr;
        engine::AudioClip* silencerShootSound = nullptr;
        engine::AudioClip* takeOutSound = nullptr;
        engine::AudioClip* holsterSound = nullptr;
        engine::AudioClip* reloadSoundOutOfAmmo = nullptr;
        engine::AudioClip* reloadSoundAmmoLeft = nullptr;
        engine::AudioClip* aimSound = nullptr;
        static void Describe(engine::Fields<soundClips>& f);
    };

    bool silencer = false;
    float showBulletInMagDelay = 0.6f;
    engine::Ref<engine::SkinnedMeshRenderer> bulletInMagRenderer;
    bool enableMuzzleflash = true;
    spawnpoints Spawnpoints;
    soundClips SoundClips;

    AnimationNeeds Needs() const override;
    void OnStart() override;

  protected:
    /// The visual bullet along the bullet spawn point, then the casing; neither without a bullet
    /// template.
    void ThrowBulletAndCasing();
    /// The reload step: "Reload Out Of Ammo" and its sound 0.2 s after the flag rises.
    void MagazineReload(bool flag);
    /// Waits showBulletInMagDelay of game time, then shows the magazine's cartridge.
    engine::Routine ShowBulletInMag();
    /// Reloading while the base layer plays either magazine reload.
    void AnimationCheck();
};
