#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/ui/Text.h"

/// What all six gun rigs have under the same names and meanings, and nothing more: zoom
/// settings, sway, holster and reload state, the grenade delay, the muzzle-flash draw and its
/// emitters, the two audio sources, the four labels and the aim-sound latch. The branches add what
/// only some rigs have: GameRig (driven by the player's flags; MagazineRig below it for the rifle
/// and the pistol) and KeyboardRig (driven by keys; LauncherRig below it). Each rig still lists
/// its authored fields itself, in its own order, with the Describe helpers below, and sets the
/// defaults it does not share in its constructor.
class GunRig : public engine::Component {
  public:
    /// What the rig plays and sets on its model's state machine: states of layer 0, bools and
    /// triggers. The content validator holds every rig's model to it.
    struct AnimationNeeds {
        std::vector<std::string> states, bools, triggers;
    };
    virtual AnimationNeeds Needs() const = 0;

    /// The object templates of the rigs that fire cartridges (the three game-driven rigs and the
    /// bolt-action); the launchers fire projectiles and have their own.
    struct prefabs {
        const engine::Template* bulletPrefab = nullptr;
        const engine::Template* casingPrefab = nullptr;
        const engine::Template* grenadePrefab = nullptr;
        static void Describe(engine::Fields<prefabs>& f);
    };

    engine::Ref<engine::Animator> anim;
    float fovSpeed = 15;
    float defaultFov = 40;
    std::string weaponName;
    bool weaponSway = false;
    float swayAmount = 0.02f;
    float maxSwayAmount = 0.06f;
    float swaySmoothValue = 4;
    engine::vec3 initialSwayPosition{0};
    bool isReloading = false;
    bool hasBeenHolstered = false;
    bool holstered = false;
    bool outOfAmmo = false;
    float grenadeSpawnDelay = 0.35f;
    bool randomMuzzleflash = false;
    int minRandomValue = 1;
    int maxRandomValue = 5;
    int randomMuzzleflashValue = 0;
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
    bool soundHasPlayed = false;

    // Authored groups, in the order every rig lists them.
    template <class T>
    static void DescribeZoom(engine::Fields<T>& f) {
        f.Field("fovSpeed", &GunRig::fovSpeed);
        f.Field("defaultFov", &GunRig::defaultFov);
    }
    template <class T>
    static void DescribeSway(engine::Fields<T>& f) {
        f.Field("weaponSway", &GunRig::weaponSway);
        f.Field("swayAmount", &GunRig::swayAmount);
        f.Field("maxSwayAmount", &GunRig::maxSwayAmount);
        f.Field("swaySmoothValue", &GunRig::swaySmoothValue);
    }
    /// The flash group; the rigs spell the muzzle switch two ways, so each passes its own.
    template <class T, class Owner>
    static void DescribeFlash(engine::Fields<T>& f, const char* muzzleSwitch, bool Owner::*enableMuzzle) {
        f.Field("randomMuzzleflash", &GunRig::randomMuzzleflash);
        f.Field("minRandomValue", &GunRig::minRandomValue);
        f.Field("maxRandomValue", &GunRig::maxRandomValue);
        f.Field(muzzleSwitch, enableMuzzle);
        f.Field("muzzleParticles", &GunRig::muzzleParticles);
        f.Field("enableSparks", &GunRig::enableSparks);
        f.Field("sparkParticles", &GunRig::sparkParticles);
        f.Field("minSparkEmission", &GunRig::minSparkEmission);
        f.Field("maxSparkEmission", &GunRig::maxSparkEmission);
    }
    /// The two audio sources, the four labels and the rig's three records, which end every
    /// rig's list (each rig has its own record types).
    template <class T>
    static void DescribeOutputs(engine::Fields<T>& f) {
        f.Field("mainAudioSource", &GunRig::mainAudioSource);
        f.Field("shootAudioSource", &GunRig::shootAudioSource);
        f.Field("timescaleText", &GunRig::timescaleText);
        f.Field("currentWeaponText", &GunRig::currentWeaponText);
        f.Field("currentAmmoText", &GunRig::currentAmmoText);
        f.Field("totalAmmoText", &GunRig::totalAmmoText);
        f.Field("Prefabs", &T::Prefabs);
        f.Field("Spawnpoints", &T::Spawnpoints);
        f.Field("SoundClips", &T::SoundClips);
    }

  protected:
    /// The frame's flash draw: a value in [minRandomValue, maxRandomValue) when the random flash is on.
    void DrawFlash();
    /// The random flash of a shot: only a draw of 1 flashes, sparks first (a count in
    /// [minSpark, maxSpark)) when enabled, then one muzzle particle when `muzzle` allows; without
    /// the random flash one muzzle particle when `muzzle` allows.
    void Flash(bool muzzle, int minSpark, int maxSpark);
    void Flash(bool muzzle) { Flash(muzzle, minSparkEmission, maxSparkEmission); }
    /// Plays clip on source (no settings gate: callers decide).
    static void PlayOn(engine::AudioSource* source, engine::AudioClip* clip);
    /// Waits grenadeSpawnDelay of game time, then creates the grenade at the spawn point.
    engine::Routine GrenadeSpawnDelay(const engine::Template* grenade, engine::Ref<engine::Transform> at);
    /// Waits `delay` of game time, then creates the casing at the spawn point.
    engine::Routine CasingDelay(float delay, const engine::Template* casing,
                                engine::Ref<engine::Transform> at);
};
