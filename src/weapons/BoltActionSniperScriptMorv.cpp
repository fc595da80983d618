/*
 * Runs a sniper rifle straight from mouse and keyboard, with the animator as the judge of what the
 * rifle is busy with. Each frame reads the aim, then the animation states, then the magazine, and
 * only then lets a shot or a reload through, because those two test the flags the earlier steps
 * set. Ammo is a plain count: Fire takes one off, and Reload or the AutoReload routine sets it
 * back to full.
 */
#include "weapons/BoltActionSniperScriptMorv.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "weapons/GunShot.h"

using namespace engine;
using Gun = BoltActionSniperScriptMorv;

ENGINE_REGISTER_COMPONENT(BoltActionSniperScriptMorv);

void Gun::weaponAttachmentRenderers::Describe(Fields<weaponAttachmentRenderers>& f) {
    f.Field("silencerRenderer", &weaponAttachmentRenderers::silencerRenderer);
}

void Gun::spawnpoints::Describe(Fields<spawnpoints>& f) {
    f.Field("casingDelayTimer", &spawnpoints::casingDelayTimer);
    f.Field("casingSpawnPoint", &spawnpoints::casingSpawnPoint);
    f.Field("bulletSpawnPoint", &spawnpoints::bulletSpawnPoint);
    f.Field("grenadeSpawnPoint", &spawnpoints::grenadeSpawnPoint);
}

void Gun::soundClips::Describe(Fields<soundClips>& f) {
    f.Field("shootSound", &soundClips::shootSound);
    f.Field("silencerShootSound", &soundClips::silencerShootSound);
    f.Field("takeOutSound", &soundClips::takeOutSound);
    f.Field("holsterSound", &soundClips::holsterSound);
    f.Field("aimSound", &soundClips::aimSound);
}

void Gun::Describe(Fields<Gun>& f) {
    f.Field("gunCamera", &Gun::gunCamera);
    DescribeZoom(f);
    f.Field("aimFOV", &Gun::aimFOV);
    f.Field("weaponName", &Gun::weaponName);
    f.Field("silencer", &Gun::silencer);
    f.Field("WeaponAttachmentRenderers", &Gun::WeaponAttachmentRenderers);
    DescribeSway(f);
    f.Field("fireRate", &Gun::fireRate);
    f.Field("autoReload", &Gun::autoReload);
    f.Field("autoReloadDelay", &Gun::autoReloadDelay);
    f.Field("ammo", &Gun::ammo);
    f.Field("bulletForce", &Gun::bulletForce);
    f.Field("grenadeSpawnDelay", &Gun::grenadeSpawnDelay);
    f.Field("scopeRenderMaterial", &Gun::scopeRenderMaterial);
    f.Field("fadeColor", &Gun::fadeColor);
    f.Field("defaultColor", &Gun::defaultColor);
    DescribeFlash(f, "enableMuzzleFlash", &Gun::enableMuzzleFlash);
    f.Field("lightDuration", &Gun::lightDuration);
    DescribeOutputs(f);
}

void Gun::OnCreate() {
    CreateRig();
    // The silencer model is shown or hidden here, at creation. Fire reads the silencer flag anew
    // at each shot, so a later change alters the sound but not the model.
    if (WeaponAttachmentRenderers.silencerRenderer)
        WeaponAttachmentRenderers.silencerRenderer->SetEnabled(silencer);
}

void Gun::OnStart() {
    // Kept because Magazine overwrites the on-screen text when the rifle runs empty and needs the
    // name to put back.
    storedWeaponName = weaponName;
    StartRig(SoundClips.shootSound);
}

void Gun::OnUpdate() {
    Aim();
    DrawFlash();
    TimeScaleKeys();
    ShowAmmo();
    // Must come before Magazine, Fire and the R key, which rely on isReloading and isInspecting
    // being this frame's values.
    AnimationCheck();
    KnifeAndGrenade(Prefabs.grenadePrefab, Spawnpoints.grenadeSpawnPoint);
    // Sets outOfAmmo ahead of Fire, so a count of 0 blocks the shot in the same frame and is not
    // taken below zero.
    Magazine();
    Fire();
    InspectAndHolster(SoundClips.holsterSound, SoundClips.takeOutSound);
    if (Input::GetKeyDown(Key::R) && !isReloading && !isInspecting) Reload();
    WalkAndRun(isShooting);
}

void Gun::Aim() {
    const bool aiming = AimHeld();
    isAiming = aiming;
    ZoomToward(aiming ? aimFOV : defaultFov);
    // The lens takes defaultColor while aiming and fadeColor otherwise, switching at once while
    // the zoom moves by steps.
    if (scopeRenderMaterial) scopeRenderMaterial->color = aiming ? defaultColor : fadeColor;
    if (anim) anim->SetBool("Aim", aiming);
    AimSound(aiming, SoundClips.aimSound);
}

void Gun::Magazine() {
    if (currentAmmo != 0) {
        if (currentWeaponText) currentWeaponText->text = storedWeaponName;
        outOfAmmo = false;
        return;
    }
    if (currentWeaponText) currentWeaponText->text = "OUT OF AMMO";
    outOfAmmo = true;
    // One routine per empty frame until the reload state shows; each one refills when it ends.
    if (autoReload && !isReloading) StartRoutine(AutoReload());
}

void Gun::Fire() {
    // The trigger is read as held, not pressed, so keeping it down fires again whenever the gate
    // opens. These tests come before the gate, so a blocked frame never reaches it.
    if (!Input::GetMouseButton(0) || outOfAmmo || isReloading || isInspecting || isRunning) return;
    if (!gunshot::PassGate(lastFired, fireRate)) return;
    currentAmmo -= 1;
    PlayOn(shootAudioSource.get(), silencer ? SoundClips.silencerShootSound : SoundClips.shootSound);
    if (isAiming) {
        if (anim) anim->Play("Aim Fire", 0, 0);
        // Through the scope the plain flash always shows; the random one keeps its switch.
        Flash(randomMuzzleflash ? enableMuzzleFlash : true);
    } else {
        if (anim) anim->Play("Fire", 0, 0);
        Flash(enableMuzzleFlash);
    }
    gunshot::ThrowBullet(Prefabs.bulletPrefab, Spawnpoints.bulletSpawnPoint.get(), bulletForce);
    // The casing leaves from a routine, so it can follow the shot by casingDelayTimer without
    // holding up the frame.
    StartRoutine(
        CasingDelay(Spawnpoints.casingDelayTimer, Prefabs.casingPrefab, Spawnpoints.casingSpawnPoint));
}

void Gun::Reload() {
    if (anim) anim->Play("Reload Open", 0, 0);
    outOfAmmo = false;
    // The count is set, not added to: with ammo at 5 and 2 rounds left, the result is 5. It is
    // full as soon as the animation starts, and the reload states are what hold back firing after
    // that.
    currentAmmo = ammo;
}

void Gun::AnimationCheck() {
    if (!anim) return;
    // Any of the three reload stages counts as reloading. The names must match the animator's
    // states to the letter, as must those in Needs.
    isReloading = anim->IsInState(0, "Reload Open") || anim->IsInState(0, "Inser Shell") ||
                  anim->IsInState(0, "Reload Close");
    isInspecting = anim->IsInState(0, "Inspect");
    // Covers the hip shot only; "Aim Fire" does not set it. WalkAndRun receives the result.
    isShooting = anim->IsInState(0, "Fire");
}

Routine Gun::AutoReload() {
    co_await Seconds(autoReloadDelay);
    // Several routines may be waiting. The first to wake finds outOfAmmo set and plays the
    // animation; one that wakes after the flag has dropped skips it.
    if (outOfAmmo && anim) anim->Play("Reload Open", 0, 0);
    outOfAmmo = false;
    currentAmmo = ammo;
}

BoltActionSniperScriptMorv::AnimationNeeds BoltActionSniperScriptMorv::Needs() const {
    // States come first, then the animator's bools. A state or bool newly used by this rifle
    // belongs here too.
    return {{"Fire", "Aim Fire", "Knife Attack 1", "Knife Attack 2", "GrenadeThrow", "Reload Open",
             "Inser Shell", "Reload Close", "Inspect"},
            {"Aim", "Holster", "Walk", "Run"},
            {"Inspect"}};
}
