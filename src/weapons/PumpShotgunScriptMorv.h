#pragma once
#include <vector>

#include "weapons/AutomaticGunScriptMorv.h"
#include "weapons/RigLayout.h"

class WeaponData;

/// The rig of a pump-action shotgun model: several visual pellets per shot, a delayed casing.
class PumpShotgunScriptMorv final : public engine::Component {
  public:
    struct spawnpoints {
        float casingDelayTimer = 0;
        engine::Ref<engine::Transform> casingSpawnPoint;
        std::vector<engine::Ref<engine::Transform>> bulletSpawnPoint;
        bool useRandomBulletSpawnRotation = false;
        float bulletSpawnPointMinRotation = -5;
        float bulletSpawnPointMaxRotation = 5;
        engine::Ref<engine::Transform> grenadeSpawnPoint;
        static void Describe(engine::Fields<spawnpoints>& f);
    };
    struct soundClips {
        engine::AudioClip* shootSound = nullptr;
        engine::AudioClip* takeOutSound = nullptr;
        engine::AudioClip* holsterSound = nullptr;
        engine::AudioClip* aimSound = nullptr;
        static void Describe(engine::Fields<soundClips>& f);
    };

    WeaponData* weaponPrefs = nullptr;
    std::vector<engine::Ref<engine::Transform>> bulletSpawnPositions;
    engine::Ref<engine::Animator> anim;
    float timer = 1;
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
    bool weaponSway = false;
    float swayAmount = 0.02f;
    float maxSwayAmount = 0.06f;
    float swaySmoothValue = 4;
    engine::vec3 initialSwayPosition{0};
    float lastFired = 0;
    float fireRate = 0;
    bool isReloading = false;
    bool isShooting = false;
    bool hasBeenHolstered = false;
    bool holstered = false;
    bool isRunning = false;
    bool isAiming = false;
    bool isWalking = false;
    bool isInspecting = false;
    int currentAmmo = 0;
    bool outOfAmmo = false;
    float bulletForce = 400;
    float grenadeSpawnDelay = 0.35f;
    bool randomMuzzleflash = false;
    int minRandomValue = 1;
    int maxRandomValue = 5;
    int randomMuzzleflashValue = 0;
    bool enableMuzzleFlash = false;
    engine::Ref<engine::ParticleEmitter> muzzleParticles;
    bool enableSparks = false;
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
    AutomaticGunScriptMorv::prefabs Prefabs;
    spawnpoints Spawnpoints;
    soundClips SoundClips;
    bool soundHasPlayed = false;

    static void Describe(engine::Fields<PumpShotgunScriptMorv>& f);
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    engine::Routine CasingDelay();
    engine::Routine GrenadeSpawnDelay();
    void Reload();
    void AnimationCheck();
};
