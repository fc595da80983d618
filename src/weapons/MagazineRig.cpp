/*
 * Supplies the steps that magazine-fed rigs have in common: starting with the shoot clip, throwing
 * the visual bullet and casing, reloading, and revealing the cartridge. The protected steps do not
 * call one another, so a derived rig decides when each one runs.
 */
#include "weapons/MagazineRig.h"

#include "weapons/GunShot.h"

using namespace engine;

void MagazineRig::spawnpoints::Describe(Fields<spawnpoints>& f) {
    f.Field("casingSpawnPoint", &spawnpoints::casingSpawnPoint);
    f.Field("bulletSpawnPoint", &spawnpoints::bulletSpawnPoint);
    f.Field("grenadeSpawnPoint", &spawnpoints::grenadeSpawnPoint);
}

void MagazineRig::soundClips::Describe(Fields<soundClips>& f) {
    f.Field("shootSound", &soundClips::shootSound);
    f.Field("silencerShootSound", &soundClips::silencerShootSound);
    f.Field("takeOutSound", &soundClips::takeOutSound);
    f.Field("holsterSound", &soundClips::holsterSound);
    f.Field("reloadSoundOutOfAmmo", &soundClips::reloadSoundOutOfAmmo);
    f.Field("reloadSoundAmmoLeft", &soundClips::reloadSoundAmmoLeft);
    f.Field("aimSound", &soundClips::aimSound);
}

// Both state names must match the model's state machine; the reload one is also the name
// MagazineReload plays.
MagazineRig::AnimationNeeds MagazineRig::Needs() const {
    return {{"Fire", "Reload Out Of Ammo"}, {"Run"}, {}};
}

void MagazineRig::OnStart() {
    StartRig(SoundClips.shootSound);
}

void MagazineRig::ThrowBulletAndCasing() {
    if (!Prefabs.bulletPrefab) return;
    gunshot::ThrowBullet(Prefabs.bulletPrefab, Spawnpoints.bulletSpawnPoint.get(), bulletForce);
    gunshot::ThrowCasing(Prefabs.casingPrefab, Spawnpoints.casingSpawnPoint.get());
}

void MagazineRig::MagazineReload(bool flag) {
    ReloadStep(flag, 0.2f, [this] {
        if (anim) anim->Play("Reload Out Of Ammo", 0, 0);
        rig::PlayGated(mainAudioSource.get(), SoundClips.reloadSoundOutOfAmmo);
    });
}

// The renderer is tested after the wait, so what counts is whether one is set when the delay ends.
Routine MagazineRig::ShowBulletInMag() {
    co_await Seconds(showBulletInMagDelay);
    if (bulletInMagRenderer) bulletInMagRenderer->SetEnabled(true);
}

void MagazineRig::AnimationCheck() {
    // Without an animator this becomes false instead of keeping its last value.
    isReloading =
        anim && (anim->IsInState(0, "Reload Out Of Ammo") || anim->IsInState(0, "Reload Ammo Left"));
}
