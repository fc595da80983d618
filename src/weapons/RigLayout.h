#pragma once
// Field groups that the gun rigs share: sights, sway, flash, audio and labels. Each rig lists them
// in its own declaration order; these helpers keep the authored names in one place.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/WeaponData.h"

class PlayerController;

namespace rig {

template <class T, class R>
void DescribeScope(engine::Fields<T>& f, int n, bool R::*fitted, engine::Sprite* R::*tex, float R::*size,
                   float R::*fov) {
    const std::string s = "scope" + std::to_string(n);
    f.Field(s, fitted);
    f.Field(s + "Texture", tex);
    f.Field(s + "TextureSize", size);
    f.Field(s + "AimFOV", fov);
}

/// True when the rig may play a sound: the settings exist and their sound switch is on.
bool SoundOn();

/// Plays clip on source when the sound switch allows it.
void PlayGated(engine::AudioSource* source, engine::AudioClip* clip);

/// The player of the running level, or null.
PlayerController* LevelPlayer();
/// The weapon record of the player rig (the object tagged "Player"), or null.
WeaponData* PlayerWeapon();

/// The start every game-driven rig makes: remember the name and rest position, load the shot
/// clip, and store the player's weapon record.
template <class T>
void StartRig(T& rig) {
    rig.storedWeaponName = rig.weaponName;
    rig.initialSwayPosition = rig.transform().localPosition();
    if (rig.shootAudioSource) rig.shootAudioSource->clip = rig.SoundClips.shootSound;
    rig.weaponPrefs = PlayerWeapon();
}

}  // namespace rig

namespace rig {

/// The authored fields every game-driven rig has under the same names.
template <class T>
void DescribeShared(engine::Fields<T>& f) {
    f.Field("weaponPrefs", &T::weaponPrefs);
    f.Field("timer", &T::timer);
    f.Field("fovSpeed", &T::fovSpeed);
    f.Field("defaultFov", &T::defaultFov);
    f.Field("weaponName", &T::weaponName);
    f.Field("ironSights", &T::ironSights);
    f.Field("alwaysShowIronSights", &T::alwaysShowIronSights);
    f.Field("ironSightsAimFOV", &T::ironSightsAimFOV);
    f.Field("weaponSway", &T::weaponSway);
    f.Field("swayAmount", &T::swayAmount);
    f.Field("maxSwayAmount", &T::maxSwayAmount);
    f.Field("swaySmoothValue", &T::swaySmoothValue);
    f.Field("bulletForce", &T::bulletForce);
    f.Field("grenadeSpawnDelay", &T::grenadeSpawnDelay);
    f.Field("randomMuzzleflash", &T::randomMuzzleflash);
    f.Field("minRandomValue", &T::minRandomValue);
    f.Field("maxRandomValue", &T::maxRandomValue);
    f.Field("muzzleParticles", &T::muzzleParticles);
    f.Field("enableSparks", &T::enableSparks);
    f.Field("sparkParticles", &T::sparkParticles);
    f.Field("minSparkEmission", &T::minSparkEmission);
    f.Field("maxSparkEmission", &T::maxSparkEmission);
    f.Field("mainAudioSource", &T::mainAudioSource);
    f.Field("shootAudioSource", &T::shootAudioSource);
    f.Field("timescaleText", &T::timescaleText);
    f.Field("currentWeaponText", &T::currentWeaponText);
    f.Field("currentAmmoText", &T::currentAmmoText);
    f.Field("totalAmmoText", &T::totalAmmoText);
    f.Field("Prefabs", &T::Prefabs);
    f.Field("Spawnpoints", &T::Spawnpoints);
    f.Field("SoundClips", &T::SoundClips);
}

}  // namespace rig
