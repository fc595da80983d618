/*
 * Links the last shot to the reload that follows it: SpendRound raises dry_ when the magazine
 * empties, and ReloadStep treats that like the player's own reload flag until the reload starts.
 */
#include "weapons/GameRig.h"

#include "engine/core/Object.h"
#include "weapons/GunShot.h"

using namespace engine;

void GameRig::OnCreate() {
    anim = GetComponent<Animator>();
}

void GameRig::StartRig(AudioClip* shootSound) {
    storedWeaponName = weaponName;
    initialSwayPosition = transform().localPosition();
    if (shootAudioSource) shootAudioSource->clip = shootSound;
    weaponPrefs = rig::PlayerWeapon();
    magazine.Load(weaponPrefs);
}

void GameRig::ReloadStep(bool flag, float rearm, const std::function<void()>& start) {
    gunshot::ReloadStep(flag || dry_, timer, isReloading, rearm, [&] {
        // Lowered as the reload starts, so one empty magazine asks for one reload.
        dry_ = false;
        magazine.Refill();
        start();
    });
}

void GameRig::SpendRound() {
    if (magazine.Spend()) dry_ = true;
}
