/*
 * Turns the flags of the level's player into what the gun shows, plays and throws. OnCreate finds
 * the animator and OnStart sets up the shared rig. Each update then draws the flash, consumes a
 * waiting shot and passes the reload flag to the base class.
 */
#include "weapons/AutomaticGunScriptMorv.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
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
    f.Field("weaponPrefs", &Gun::weaponPrefs);
    f.Field("timer", &Gun::timer);
    DescribeZoom(f);
    f.Field("weaponName", &Gun::weaponName);
    DescribeScopes(f);
    DescribeIronSights(f);
    f.Field("silencer", &Gun::silencer);
    DescribeSway(f);
    f.Field("fireRate", &Gun::fireRate);
    f.Field("bulletForce", &Gun::bulletForce);
    f.Field("showBulletInMagDelay", &Gun::showBulletInMagDelay);
    f.Field("bulletInMagRenderer", &Gun::bulletInMagRenderer);
    f.Field("grenadeSpawnDelay", &Gun::grenadeSpawnDelay);
    // The switch's field name is passed in because the rigs spell it differently.
    DescribeFlash(f, "enableMuzzleflash", &Gun::enableMuzzleflash);
    f.Field("lightDuration", &Gun::lightDuration);
    DescribeOutputs(f);
    f.Field("Prefabs", &Gun::Prefabs);
    f.Field("Spawnpoints", &Gun::Spawnpoints);
    f.Field("SoundClips", &Gun::SoundClips);
}

void Gun::OnCreate() {
    anim = GetComponent<Animator>();
}

void Gun::OnStart() {
    StartRig(SoundClips.shootSound);
}

void Gun::OnUpdate() {
    // Comes before the player check, so the flash is still handled while there is no player.
    DrawFlash();
    PlayerController* player = rig::LevelPlayer();
    if (!player) return;
    // An empty gun does not consume the flag, so a shot still waiting is taken once outOfAmmo
    // clears.
    if (player->shoot && !outOfAmmo) {
        if (!silencer && muzzleParticles) muzzleParticles->Play();
        // One flag stands for one bullet; left set, it would throw another in every frame.
        player->shoot = false;
        // The gate decides the look and sound only; every consumed flag still throws a bullet.
        const float now = Time::now();
        // At a fireRate of 10 the gap must exceed 0.1 s. With shots at 1.00, 1.08 and 1.12, the
        // second gets no animation or sound; it leaves lastFired at 1.00, so the third passes.
        if (now - lastFired > 1.0f / fireRate) {
            lastFired = now;
            if (shootAudioSource) rig::PlayGated(shootAudioSource.get(), SoundClips.shootSound);
            gunshot::Kick(0.6f);
            if (anim) anim->Play("Fire", 0, 0);
            Flash(enableMuzzleflash && !silencer);
        }
        // The casing depends on the bullet template too: without it neither is thrown.
        if (Prefabs.bulletPrefab) {
            gunshot::ThrowBullet(Prefabs.bulletPrefab, Spawnpoints.bulletSpawnPoint.get(), bulletForce);
            gunshot::ThrowCasing(Prefabs.casingPrefab, Spawnpoints.casingSpawnPoint.get());
        }
    }
    ReloadStep(player->onReload, 0.2f, [this] {
        if (anim) anim->Play("Reload Out Of Ammo", 0, 0);
        rig::PlayGated(mainAudioSource.get(), SoundClips.reloadSoundOutOfAmmo);
    });
}

AutomaticGunScriptMorv::AnimationNeeds AutomaticGunScriptMorv::Needs() const {
    // Keep the first list in step with the states played in OnUpdate.
    return {{"Fire", "Reload Out Of Ammo"}, {"Run"}, {}};
}
