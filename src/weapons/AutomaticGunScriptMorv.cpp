#include "weapons/AutomaticGunScriptMorv.h"

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "weapons/GunShot.h"

using namespace engine;
using Gun = AutomaticGunScriptMorv;

void Gun::prefabs::Describe(Fields<prefabs>& f) {
    f.Field("bulletPrefab", &prefabs::bulletPrefab);
    f.Field("casingPrefab", &prefabs::casingPrefab);
    f.Field("grenadePrefab", &prefabs::grenadePrefab);
}

void Gun::spawnpoints::Describe(Fields<spawnpoints>& f) {
    f.Field("casingSpawnPoint", &spawnpoints::casingSpawnPoint);
    f.Field("bulletSpawnPoint", &spawnpoints::bulletSpawnPoint);
    f.Field("grenadeSpawnPoint", &spawnpoints::grenadeSpawnPoint);
}

void Gun::soundClips::Describe(Fields<soundClips>& f) {
    f.Field("shootSound", &soundClips::shootSound);
    f.Field("silencerShootSound", &soundClips::silencerShootSound);
    f.Field("takeOutSound", &soundClips::takeOutSound);
    f.Field("holsterSound", &soundClips::holsterSound);
    f.Field("reloadSoundOutOfAmmo", &soundClips::reloadSoundOutOfAmmo);
    f.Field("reloadSoundAmmoLeft", &soundClips::reloadSoundAmmoLeft);
    f.Field("aimSound", &soundClips::aimSound);
}

void Gun::Describe(Fields<Gun>& f) {
    rig::DescribeShared(f);
    rig::DescribeScope(f, 1, &Gun::scope1, &Gun::scope1Texture, &Gun::scope1TextureSize, &Gun::scope1AimFOV);
    rig::DescribeScope(f, 2, &Gun::scope2, &Gun::scope2Texture, &Gun::scope2TextureSize, &Gun::scope2AimFOV);
    rig::DescribeScope(f, 3, &Gun::scope3, &Gun::scope3Texture, &Gun::scope3TextureSize, &Gun::scope3AimFOV);
    rig::DescribeScope(f, 4, &Gun::scope4, &Gun::scope4Texture, &Gun::scope4TextureSize, &Gun::scope4AimFOV);
    f.Field("silencer", &Gun::silencer);
    f.Field("fireRate", &Gun::fireRate);
    f.Field("showBulletInMagDelay", &Gun::showBulletInMagDelay);
    f.Field("bulletInMagRenderer", &Gun::bulletInMagRenderer);
    f.Field("enableMuzzleflash", &Gun::enableMuzzleflash);
    f.Field("lightDuration", &Gun::lightDuration);
}

void Gun::OnCreate() {
    anim = GetComponent<Animator>();
}

void Gun::OnStart() {
    rig::StartRig(*this);
}

void Gun::OnUpdate() {
    if (randomMuzzleflash) randomMuzzleflashValue = Random::Range(minRandomValue, maxRandomValue);
    PlayerController* player = rig::LevelPlayer();
    if (!player) return;
    if (player->shoot && !outOfAmmo) {
        if (!silencer && muzzleParticles) muzzleParticles->Play();
        player->shoot = false;
        // The gate decides the look and sound only; every consumed flag still throws a bullet.
        const float now = Time::now();
        if (now - lastFired > 1.0f / fireRate) {
            lastFired = now;
            if (shootAudioSource) rig::PlayGated(shootAudioSource.get(), SoundClips.shootSound);
            gunshot::Kick(0.6f);
            if (anim) anim->Play("Fire", 0, 0);
            gunshot::Flash(randomMuzzleflash, randomMuzzleflashValue, enableMuzzleflash && !silencer,
                           enableSparks, muzzleParticles.get(), sparkParticles.get(), minSparkEmission,
                           maxSparkEmission);
        }
        if (Prefabs.bulletPrefab) {
            gunshot::ThrowBullet(Prefabs.bulletPrefab, Spawnpoints.bulletSpawnPoint.get(), bulletForce);
            gunshot::ThrowCasing(Prefabs.casingPrefab, Spawnpoints.casingSpawnPoint.get());
        }
    }
    gunshot::ReloadStep(player->onReload, timer, isReloading, 0.2f, [this] {
        if (anim) anim->Play("Reload Out Of Ammo", 0, 0);
        rig::PlayGated(mainAudioSource.get(), SoundClips.reloadSoundOutOfAmmo);
    });
}

Routine Gun::ShowBulletInMag() {
    co_await Seconds(showBulletInMagDelay);
    if (bulletInMagRenderer) bulletInMagRenderer->SetEnabled(true);
}

void Gun::AnimationCheck() {
    isReloading =
        anim && (anim->IsInState(0, "Reload Out Of Ammo") || anim->IsInState(0, "Reload Ammo Left"));
}
