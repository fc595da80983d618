#pragma once
#include "weapons/AutomaticGunScriptMorv.h"
#include "weapons/RigLayout.h"

class WeaponData;

/// The rig of a pistol model: every raised shot flag fires (no rate gate).
class HandgunScriptMorv final : public engine::Component {
  public:
    engine::Ref<engine::Animator> anim;
    WeaponData* weaponPrefs = nullptr;
    float timer = 0.2f;
    bool shooting = false;
    float fovSpeed = 15;
    float defaultFov = 40;
    std::string weaponName;
    std::string storedWeaponName;
    bool scope2 = false;
    engine::Sprite* scope2Texture = nullptr;
    float scope2TextureSize = 0.01f;
    float scope2AimFOV = 25;
    bool scope3 = false;
    engine::Sprite* scope3Texture = nullptr;
    float scope3TextureSize = 0.025f;
    float scope3AimFOV = 20;
    bool ironSights = false;
    bool alwaysShowIronSights = false;
    float ironSightsAimFOV = 16;
    bool silencer = false;
    bool weaponSway = false;
    float swayAmount = 0.02f;
    float maxSwayAmount = 0.06f;
    float swaySmoothValue = 4;
    engine::vec3 initialSwayPosition{0};
    float sliderBackTimer = 1.58f;
    bool hasStartedSliderBack = false;
    bool isReloading = false;
    bool hasBeenHolstered = false;
    bool holstered = false;
    int currentAmmo = 0;
    int ammo = 0;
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
    engine::Ref<engine::AudioSource> mainAudioSource;
    engine::Ref<engine::AudioSource> shootAudioSource;
    engine::Ref<engine::Text> timescaleText;
    engine::Ref<engine::Text> currentWeaponText;
    engine::Ref<engine::Text> currentAmmoText;
    engine::Ref<engine::Text> totalAmmoText;
    AutomaticGunScriptMorv::prefabs Prefabs;
    AutomaticGunScriptMorv::spawnpoints Spawnpoints;
    AutomaticGunScriptMorv::soundClips SoundClips;
    bool soundHasPlayed = false;

    static void Describe(engine::Fields<HandgunScriptMorv>& f);
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

  private:
    engine::Routine HandgunSliderBackDelay();
    engine::Routine GrenadeSpawnDelay();
    engine::Routine ShowBulletInMag();
    void AnimationCheck();
};
