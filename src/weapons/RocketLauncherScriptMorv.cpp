/*
 * Adds aiming and the loaded rocket's visibility to the shared launcher rig: Aim turns the held
 * state into a zoom target, an animator flag and a sound, while OnEmptied starts a routine that
 * hides the rocket and shows it again later.
 */
#include "weapons/RocketLauncherScriptMorv.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"

using namespace engine;
using Gun = RocketLauncherScriptMorv;

ENGINE_REGISTER_COMPONENT(RocketLauncherScriptMorv);

void Gun::Describe(Fields<Gun>& f) {
    f.Field("gunCamera", &Gun::gunCamera);
    DescribeZoom(f);
    f.Field("aimFov", &Gun::aimFov);
    f.Field("weaponName", &Gun::weaponName);
    f.Field("projectileRenderer", &Gun::projectileRenderer);
    DescribeSway(f);
    f.Field("autoReloadDelay", &Gun::autoReloadDelay);
    f.Field("showProjectileDelay", &Gun::showProjectileDelay);
    f.Field("grenadeSpawnDelay", &Gun::grenadeSpawnDelay);
    DescribeFlash(f, "enableMuzzleFlash", &Gun::enableMuzzleFlash);
    DescribeTail(f);
}

void Gun::OnCreate() {
    CreateRig();
}

void Gun::Aim() {
    const bool aiming = AimHeld();
    isAiming = aiming;
    ZoomToward(aiming ? aimFov : defaultFov);
    if (anim) anim->SetBool("Aim", aiming);
    AimSound(aiming, SoundClips.aimSound);
}

void Gun::OnEmptied() {
    StartRoutine(ShowProjectileDelay());
}

Routine Gun::ShowProjectileDelay() {
    if (projectileRenderer) projectileRenderer->SetEnabled(false);
    // The renderer is tested again after the wait, since it may have been destroyed in the
    // meantime.
    co_await Seconds(showProjectileDelay);
    if (projectileRenderer) projectileRenderer->SetEnabled(true);
}

RocketLauncherScriptMorv::AnimationNeeds RocketLauncherScriptMorv::Needs() const {
    AnimationNeeds n = LauncherNeeds();
    // Must match the name Aim passes to SetBool.
    n.bools.push_back("Aim");
    return n;
}
