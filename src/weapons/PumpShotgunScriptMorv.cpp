#include "weapons/PumpShotgunScriptMorv.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "player/PlayerController.h"
#include "weapons/GunShot.h"

using namespace engine;
using Gun = PumpShotgunScriptMorv;

void Gun::spawnpoints::Describe(Fields<spawnpoints>& f) {
    f.Field("casingDelayTimer", &spawnpoints::casingDelayTimer);
    f.Field("casingSpawnPoint", &spawnpoints::casingSpawnPoint);
    f.Field("bulletSpawnPoint", &spawnpoints::bulletSpawnPoint);
    f.Field("useRandomBulletSpawnRotation", &spawnpoints::useRandomBulletSpawnRotation);
    f.Field("bulletSpawnPointMinRotation", &spawnpoints::bulletSpawnPointMinRotation);
    f.Field("bulletSpawnPointMaxRotation", &spawnpoints::bulletSpawnPointMaxRotation);
    f.Field("grenadeSpawnPoint", &spawnpoints::grenadeSpawnPoint);
}

void Gun::soundClips::Describe(Fields<soundClips>& f) {
    f.Field("shootSound", &soundClips::shootSound);
    f.Field("takeOutSound", &soundClips::takeOutSound);
    f.Field("holsterSound", &soundClips::holsterSound);
    f.Field("aimSound", &soundClips::aimSound);
}

void Gun::Describe(Fields<Gun>& f) {
    rig::DescribeShared(f);
    f.Field("bulletSpawnPositions", &Gun::bulletSpawnPositions);
    rig::DescribeScope(f, 1, &Gun::scope1, &Gun::scope1Texture, &Gun::scope1TextureSize, &Gun::scope1AimFOV);
    rig::DescribeScope(f, 2, &Gun::scope2, &Gun::scope2Texture, &Gun::scope2TextureSize, &Gun::scope2AimFOV);
    rig::DescribeScope(f, 3, &Gun::scope3, &Gun::scope3Texture, &Gun::scope3TextureSize, &Gun::scope3AimFOV);
    rig::DescribeScope(f, 4, &Gun::scope4, &Gun::scope4Texture, &Gun::scope4TextureSize, &Gun::scope4AimFOV);
    f.Field("fireRate", &Gun::fireRate);
    f.Field("enableMuzzleFlash", &Gun::enableMuzzleFlash);
    f.Field("lightDuration", &Gun::lightDuration);
}

void Gun::OnCreate() {
    anim = GetComponent<Animator>();
    currentAmmo = 100000;
    if (ironSights && (scope1 || scope2 || scope3 || scope4))
        Log::Info(
            "Only use one scope attachment, animations won't work properly if several scope attachments are "
            "being used");
}

void Gun::OnStart() {
    rig::StartRig(*this);
}

void Gun::OnUpdate() {
    if (randomMuzzleflash) randomMuzzleflashValue = Random::Range(minRandomValue, maxRandomValue);
    PlayerController* player = rig::LevelPlayer();
    if (!player) return;
    if (player->shoot && !outOfAmmo) {
        player->shoot = false;
        currentAmmo -= 1;
        if (muzzleParticles) muzzleParticles->Play();
        rig::PlayGated(shootAudioSource.get(), SoundClips.shootSound);
        gunshot::Kick(1.6f);
        if (!isAiming) {
            if (anim) anim->Play("Fire", 0, 0);
            gunshot::Flash(randomMuzzleflash, randomMuzzleflashValue, enableMuzzleFlash, enableSparks,
                           muzzleParticles.get(), sparkParticles.get(), minSparkEmission, maxSparkEmission);
        }
        for (auto& point : Spawnpoints.bulletSpawnPoint) {
            if (!point) continue;
            if (Spawnpoints.useRandomBulletSpawnRotation) {
                const float x = Random::Range(Spawnpoints.bulletSpawnPointMinRotation,
                                              Spawnpoints.bulletSpawnPointMaxRotation);
                const float y = Random::Range(Spawnpoints.bulletSpawnPointMinRotation,
                                              Spawnpoints.bulletSpawnPointMaxRotation);
                point->SetLocalEulerAngles(vec3(x, y, 0));
            }
            gunshot::ThrowBullet(Prefabs.bulletPrefab, point.get(), bulletForce);
        }
        StartRoutine(CasingDelay());
    }
    gunshot::ReloadStep(player->onReload, timer, isReloading, 1.0f, [this] {
        if (anim) anim->Play("Reload Open", 0, 0);
    });
}

Routine Gun::CasingDelay() {
    co_await Seconds(Spawnpoints.casingDelayTimer);
    gunshot::ThrowCasing(Prefabs.casingPrefab, Spawnpoints.casingSpawnPoint.get());
}

Routine Gun::GrenadeSpawnDelay() {
    co_await Seconds(grenadeSpawnDelay);
    if (Prefabs.grenadePrefab && Spawnpoints.grenadeSpawnPoint)
        Instantiate(Prefabs.grenadePrefab, Spawnpoints.grenadeSpawnPoint->position(),
                    Spawnpoints.grenadeSpawnPoint->rotation());
}

void Gun::Reload() {
    if (anim) anim->Play("Reload Open", 0, 0);
    currentAmmo = 10000;
    outOfAmmo = false;
}

void Gun::AnimationCheck() {
    if (!anim) return;
    isReloading = anim->IsInState(0, "Reload Open") || anim->IsInState(0, "Inser Shell") ||
                  anim->IsInState(0, "Reload Close");
    isInspecting = anim->IsInState(0, "Inspect");
    isShooting = anim->IsInState(0, "Fire");
}
