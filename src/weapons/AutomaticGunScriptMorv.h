/*
 * Groups the gun's templates, spawn points and clips into three structs that describe their own
 * fields, so the gun's Describe can list each group as a single field.
 */
#pragma once
#include "weapons/GameRig.h"

/// The rig of an automatic gun model: turns the player's shot and reload flags into the firing
/// animation, flash, sound, visual bullet and casing, and the reload animation.
class AutomaticGunScriptMorv final : public GameRig {
  public:
    struct prefabs {
        const engine::Template* bulletPrefab = nullptr;
        const engine::Template* casingPrefab = nullptr;
        const engine::Template* grenadePrefab = nullptr;
        static void Describe(engine::Fields<prefabs>& f);
    };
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

    // Holds back the muzzle particles and the flash; the shot still plays shootSound.
    bool silencer = false;
    // Time of the last shot that passed the fire-rate gate, which can be earlier than the last
    // bullet.
    float lastFired = 0;
    // Most firing animations and sounds per second: 8 asks for a gap of more than 0.125 s. It does
    // not limit bullets.
    float fireRate = 0;
    bool isRunning = false;
    bool enableMuzzleflash = true;
    prefabs Prefabs;
    spawnpoints Spawnpoints;
    soundClips SoundClips;

    static void Describe(engine::Fields<AutomaticGunScriptMorv>& f);
    AnimationNeeds Needs() const override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};
