/*
 * Drives the shotgun rig from the level player's flags. Each update draws the flash, then turns a
 * pending shoot request into a shot: ammo, particles, sound and kick first, then the visual
 * pellets and a casing routine. The player's reload flag is passed to ReloadStep on the same
 * update, whether or not a shot was fired. Without a level player, only the flash is drawn.
 */
#include "weapons/PumpShotgunScriptMorv.h"

#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "player/PlayerController.h"
#include "weapons/GunShot.h"

using namespace engine;
using Gun = PumpShotgunScriptMorv;

ENGINE_REGISTER_COMPONENT(PumpShotgunScriptMorv);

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
    f.Field("weaponPrefs", &Gun::weaponPrefs);
    f.Field("bulletSpawnPositions", &Gun::bulletSpawnPositions);
    f.Field("timer", &Gun::timer);
    DescribeZoom(f);
    f.Field("weaponName", &Gun::weaponName);
    RigSights::Describe(f);
    DescribeSway(f);
    f.Field("fireRate", &Gun::fireRate);
    f.Field("bulletForce", &Gun::bulletForce);
    f.Field("grenadeSpawnDelay", &Gun::grenadeSpawnDelay);
    DescribeFlash(f, "enableMuzzleFlash", &Gun::enableMuzzleFlash);
    f.Field("lightDuration", &Gun::lightDuration);
    DescribeOutputs(f);
}

void Gun::OnCreate() {
    GameRig::OnCreate();
    currentAmmo = 100000;
    // This only logs; it leaves the iron sights and the scopes fitted as they were.
    if (ironSights && AnyScope())
        Log::Info(
            "Only use one scope attachment, animations won't work properly if several scope attachments are "
            "being used");
}

void Gun::OnStart() {
    StartRig(SoundClips.shootSound);
}

void Gun::OnUpdate() {
    DrawFlash();
    PlayerController* player = rig::LevelPlayer();
    if (!player) return;
    // The shot depends on outOfAmmo, not on the currentAmmo count. A request made while out of
    // ammo is not cleared here, so it can still fire later.
    if (player->shoot && !outOfAmmo) {
        // Clearing the flag uses up the request; otherwise the same one would fire again on the
        // next update.
        player->shoot = false;
        currentAmmo -= 1;
        SpendRound();
        if (muzzleParticles) muzzleParticles->Play();
        rig::PlayGated(shootAudioSource.get(), SoundClips.shootSound);
        gunshot::Kick(1.6f);
        // An aimed shot skips the "Fire" state and the flash, but keeps the particles, sound and
        // kick above.
        if (!isAiming) {
            if (anim) anim->Play("Fire", 0, 0);
            Flash(enableMuzzleFlash);
        }
        // One pellet leaves from each filled entry, so the list's length sets the pellet count;
        // empty entries are skipped.
        for (auto& point : Spawnpoints.bulletSpawnPoint) {
            if (!point) continue;
            if (Spawnpoints.useRandomBulletSpawnRotation) {
                const float x = Random::Range(Spawnpoints.bulletSpawnPointMinRotation,
                                              Spawnpoints.bulletSpawnPointMaxRotation);
                const float y = Random::Range(Spawnpoints.bulletSpawnPointMinRotation,
                                              Spawnpoints.bulletSpawnPointMaxRotation);
                // Sets the angles outright instead of adding to them, so spread doesn't build up
                // from shot to shot. With limits -5 and 5, x and y are drawn separately from that
                // range, and the point's own rotation is replaced.
                point->SetLocalEulerAngles(vec3(x, y, 0));
            }
            gunshot::ThrowBullet(Prefabs.bulletPrefab, point.get(), bulletForce);
        }
        // Started as a routine so that the update doesn't wait out the casing delay. It starts
        // once per shot, however many pellets were thrown.
        StartRoutine(
            CasingDelay(Spawnpoints.casingDelayTimer, Prefabs.casingPrefab, Spawnpoints.casingSpawnPoint));
    }
    // Must be called on every update, since it reacts to the flag rising and plays the state 1 s
    // later.
    ReloadStep(player->onReload, 1.0f, [this] {
        if (anim) anim->Play("Reload Open", 0, 0);
    });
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

// "Fire" and "Reload Open" are the states this rig plays by name, so a new Play call needs its
// state added here.
PumpShotgunScriptMorv::AnimationNeeds PumpShotgunScriptMorv::Needs() const {
    return {{"Fire", "Reload Open"}, {"Run"}, {}};
}
