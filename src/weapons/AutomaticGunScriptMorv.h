#pragma once
#include "weapons/RigLayout.h"

class WeaponData;

/// The rig of an automatic gun model: turns the player's shot and reload flags into the firing
/// animation, flash, sound, visual bullet and casing, and the reload animation.
class AutomaticGunScriptMorv final : public engine::Component {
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

    engine::Ref<engine::Animator> anim;
    WeaponData* weaponPrefs = nullptr;
    float timer = 0.2f;
    float fovSpeed = 15;
    float defaultFov = 40;
    std::string weaponName;
    std::string storedWeaponName;
    bool scope1 = false;
    engine::Sprite* scope1Texture = nullptr;
    float scope1TextureSize = 0.0045f;
    float scope1AimFOV = 10;
    bool scope2 = false;
    engine::Sprite* scope2Texture = nullptr;
    float scope2TextureSize = 0.01f;
    float scope2AimFOV = 25;
    bool scope3 = false;
    engine::Sprite* scope3Texture = nullptr;
    float scope3TextureSize = 0.006f;
    float scope3AimFOV = 20;
    bool scope4 = false;
    engine::Sprite* scope4Texture = nullptr;
    float scope4TextureSize = 0.0025f;
    float scope4AimFOV = 12;
    bool ironSights = false;
    bool alwaysShowIronSights = false;
    float ironSightsAimFOV = 16;
    bool silencer = false;
    bool weaponSway = false;
    float swayAmount = 0.02f;
    float maxSwayAmount = 0.06f;
    float swaySmoothValue = 4;
    engine::vec3 initialSwayPosition{0};
    float lastFired = 0;
    float fireRate = 0;
    bool isReloading = false;
    bool hasBeenHolstered = false;
    bool holstered = false;
    bool isRunning = false;
    bool outOfAmmo = false;
    float bulletForce = 400;
    float showBulletInMagDelay = 0.6f;
    engine::Ref<engine::SkinnedMeshRenderer> bulletInMagRenderer;
    float grenadeSpawnDelay = 0.35f;
    bool randomMuzzleflash = false;
    int minRandomValue = 1;
    int maxRandomValue = 5;
    int randomMuzzleflashValue = 0;
    bool enableMuzzleflash = true;
    engine::Ref<engine::ParticleEmitter> muzzleParticles;
    bool enableSparks = true;
    engine::Ref<engine::ParticleEmitter> sparkParticles;
    int minSparkEmission = 1;
    int maxSparkEmission = 7;
    float lightDuration = 0.02f;
    engine::Ref<engine::AudioSource> mainAudioSource;
    engine::Ref<engine::AudioSource> shootAudioSource;
    engine::Ref<engine::Text> timescaleText;
    engine::Ref<engine::Text> currentWeaponText;
    engine::Ref<engine::Text> currentAmmoText;
    engine::Ref<engine::Text> totalAmmoText;
    prefabs Prefabs;
    spawnpoints Spawnpoints;
    soundClips SoundClips;
    bool soundHasPlayed = false;

    static void Describe(engine::Fields<AutomaticGunScriptMorv>& f);
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    engine::Routine ShowBulletInMag();
    void AnimationCheck();
};
