/*
 * Turns the player's shoot and onReload flags into this gun model's effects, one pass a frame. A
 * shot takes its flag down, spends a round and throws a bullet and casing. The fire gate in
 * between decides whether sound, kick, animation and flash go with it.
 */
#include "weapons/AutomaticGunScriptMorv.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "player/PlayerController.h"
#include "weapons/GunShot.h"

using namespace engine;
using Gun = AutomaticGunScriptMorv;

ENGINE_REGISTER_COMPONENT(AutomaticGunScriptMorv);

void Gun::Describe(Fields<Gun>& f) {
    f.Field("weaponPrefs", &Gun::weaponPrefs);
    f.Field("timer", &Gun::timer);
    DescribeZoom(f);
    f.Field("weaponName", &Gun::weaponName);
    RigSights::Describe(f);
    f.Field("silencer", &Gun::silencer);
    DescribeSway(f);
    f.Field("fireRate", &Gun::fireRate);
    f.Field("bulletForce", &Gun::bulletForce);
    f.Field("showBulletInMagDelay", &Gun::showBulletInMagDelay);
    f.Field("bulletInMagRenderer", &Gun::bulletInMagRenderer);
    f.Field("grenadeSpawnDelay", &Gun::grenadeSpawnDelay);
    DescribeFlash(f, "enableMuzzleflash", &Gun::enableMuzzleflash);
    f.Field("lightDuration", &Gun::lightDuration);
    DescribeOutputs(f);
}

void Gun::OnUpdate() {
    // Runs ahead of the player check, so the flash is still updated in frames that have no player.
    DrawFlash();
    PlayerController* player = rig::LevelPlayer();
    if (!player) return;
    // While outOfAmmo holds, the shoot flag is not consumed here and stays up.
    if (player->shoot && !outOfAmmo) {
        if (!silencer && muzzleParticles) muzzleParticles->Play();
        // Taken down before the gate is asked, so a shot the gate mutes is not tried again next
        // frame.
        player->shoot = false;
        SpendRound();
        // The gate decides the look and sound only; every consumed flag still throws a bullet.
        if (gunshot::PassGate(lastFired, fireRate)) {
            if (shootAudioSource) rig::PlayGated(shootAudioSource.get(), SoundClips.shootSound);
            gunshot::Kick(0.6f);
            if (anim) anim->Play("Fire", 0, 0);
            Flash(enableMuzzleflash && !silencer);
        }
        ThrowBulletAndCasing();
    }
    MagazineReload(player->onReload);
}
