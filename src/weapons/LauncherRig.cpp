/*
 * Runs a launcher's frame in a fixed order and cycles its magazine. Fire spends the round,
 * Magazine notices the empty count on the next frame and starts AutoReload, and that routine
 * refills after its delay. outOfAmmo links the three: it blocks firing and keeps the reload from
 * being started again each frame.
 */
#include "weapons/LauncherRig.h"

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"

using namespace engine;

void LauncherRig::prefabs::Describe(Fields<prefabs>& f) {
    f.Field("projectilePrefab", &prefabs::projectilePrefab);
    f.Field("grenadePrefab", &prefabs::grenadePrefab);
}

void LauncherRig::spawnpoints::Describe(Fields<spawnpoints>& f) {
    f.Field("bulletSpawnPoint", &spawnpoints::bulletSpawnPoint);
    f.Field("grenadeSpawnPoint", &spawnpoints::grenadeSpawnPoint);
}

void LauncherRig::soundClips::Describe(Fields<soundClips>& f) {
    f.Field("shootSound", &soundClips::shootSound);
    f.Field("takeOutSound", &soundClips::takeOutSound);
    f.Field("holsterSound", &soundClips::holsterSound);
    f.Field("reloadSound", &soundClips::reloadSound);
    f.Field("aimSound", &soundClips::aimSound);
}

void LauncherRig::OnStart() {
    StartRig(SoundClips.shootSound);
}

void LauncherRig::OnUpdate() {
    Aim();
    DrawFlash();
    TimeScaleKeys();
    ShowAmmo();
    // Must precede Fire, which relies on the reload and inspect flags this reads from the
    // animator.
    AnimationCheck();
    KnifeAndGrenade(Prefabs.grenadePrefab, Spawnpoints.grenadeSpawnPoint);
    Magazine();
    Fire();
    InspectAndHolster(SoundClips.holsterSound, SoundClips.takeOutSound);
    WalkAndRun(false);
}

void LauncherRig::OnEnable() {
    // A reload that is still waiting is left alone, so two never run side by side.
    if (outOfAmmo && !RoutineWaits(reload_)) RunEmpty();
}

void LauncherRig::Magazine() {
    // outOfAmmo acts as a latch: the first frame at zero rounds passes, later ones return here
    // until AutoReload clears it.
    if (currentAmmo > 0 || outOfAmmo) return;
    outOfAmmo = true;
    RunEmpty();
}

void LauncherRig::RunEmpty() {
    reload_ = StartRoutine(AutoReload());
    OnEmptied();
}

void LauncherRig::Fire() {
    // Magazine has already run this frame, so an empty count has raised outOfAmmo before this
    // test.
    if (!Input::GetMouseButtonDown(0) || outOfAmmo || isReloading || isInspecting || isRunning) return;
    if (anim) anim->Play("Fire", 0, 0);
    if (muzzleParticles) muzzleParticles->Emit(1);
    if (Prefabs.projectilePrefab) {
        Transform* at = Spawnpoints.bulletSpawnPoint.get();
        // Without a spawn point the projectile appears at the world origin, unrotated.
        Instantiate(Prefabs.projectilePrefab, at ? at->position() : vec3(0),
                    at ? at->rotation() : quat(1, 0, 0, 0));
    }
    currentAmmo -= 1;
    PlayOn(shootAudioSource.get(), SoundClips.shootSound);
    if (isAiming) {
        if (anim) anim->Play("Aim Fire", 0, 0);
        // The muzzle switch counts just when the random flash is on; otherwise the particle is
        // allowed regardless. The bounds 1 and 6 give 1 to 5 sparks.
        Flash(randomMuzzleflash ? enableMuzzleFlash : true, 1, 6);
    } else {
        if (anim) anim->Play("Fire", 0, 0);
        if (muzzleParticles) muzzleParticles->Emit(1);
        if (enableSparks && sparkParticles) sparkParticles->Emit(Random::Range(1, 6));
    }
}

void LauncherRig::AnimationCheck() {
    // Without an animator both flags keep their last values.
    if (!anim) return;
    isReloading = anim->IsInState(0, "Reload");
    isInspecting = anim->IsInState(0, "Inspect");
}

Routine LauncherRig::AutoReload() {
    co_await Seconds(autoReloadDelay);
    if (outOfAmmo) {
        if (anim) anim->Play("Reload", 0, 0);
        PlayOn(mainAudioSource.get(), SoundClips.reloadSound);
    }
    // The round is back as the animation begins, not when it ends; from then on isReloading holds
    // back the shot, once AnimationCheck sees the "Reload" state.
    outOfAmmo = false;
    currentAmmo = ammo;
}

LauncherRig::AnimationNeeds LauncherRig::LauncherNeeds() {
    // These names must match the strings passed to the animator; a newly played state belongs here
    // too, so that models are checked for it.
    return {{"Fire", "Aim Fire", "Knife Attack 1", "Knife Attack 2", "GrenadeThrow", "Reload", "Inspect"},
            {"Holster", "Walk", "Run"},
            {"Inspect"}};
}
