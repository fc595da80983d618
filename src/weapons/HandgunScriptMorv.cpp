/*
 * Runs the pistol's frame: draw the flash value, take a shot if one is asked for, then pass the
 * player's reload flag to MagazineReload. A shot is asked for by the player's shoot flag or by the
 * rig's own switch, and both are lowered as it is taken. Without a GameController the frame ends
 * after the draw.
 */
#include "weapons/HandgunScriptMorv.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/GameController.h"
#include "player/PlayerController.h"
#include "weapons/GunShot.h"

using namespace engine;
using Gun = HandgunScriptMorv;

ENGINE_REGISTER_COMPONENT(HandgunScriptMorv);

void Gun::Describe(Fields<Gun>& f) {
    f.Field("weaponPrefs", &Gun::weaponPrefs);
    f.Field("timer", &Gun::timer);
    f.Field("shooting", &Gun::shooting);
    DescribeZoom(f);
    f.Field("weaponName", &Gun::weaponName);
    Scope2::Describe(f);
    Scope3::Describe(f);
    IronSights::Describe(f);
    f.Field("silencer", &Gun::silencer);
    DescribeSway(f);
    f.Field("sliderBackTimer", &Gun::sliderBackTimer);
    f.Field("ammo", &Gun::ammo);
    f.Field("bulletForce", &Gun::bulletForce);
    f.Field("showBulletInMagDelay", &Gun::showBulletInMagDelay);
    f.Field("bulletInMagRenderer", &Gun::bulletInMagRenderer);
    f.Field("grenadeSpawnDelay", &Gun::grenadeSpawnDelay);
    DescribeFlash(f, "enableMuzzleflash", &Gun::enableMuzzleflash);
    DescribeOutputs(f);
}

void Gun::OnUpdate() {
    DrawFlash();
    if (!GameController::instance) return;
    PlayerController* player = rig::LevelPlayer();
    // The ammunition check guards the player's flag alone; the `shooting` switch fires even when
    // outOfAmmo is set or no player is found.
    if ((player && player->shoot && !outOfAmmo) || shooting) {
        // Lowered at once, so one raised flag gives one shot and not one per frame.
        if (player) player->shoot = false;
        shooting = false;
        SpendRound();
        if (anim) anim->Play("Fire", 0, 0);
        // The silencer holds back the muzzle particles, while the sparks below depend on
        // enableSparks alone.
        if (!silencer && muzzleParticles) muzzleParticles->Play();
        rig::PlayGated(shootAudioSource.get(), SoundClips.shootSound);
        gunshot::Kick(0.9f);
        // The pistol flashes on every shot; its sparks take their own small count.
        if (!silencer && muzzleParticles) muzzleParticles->Emit(1);
        // The upper bound is exclusive, so this emits 1 to 5 sparks.
        if (enableSparks && sparkParticles) sparkParticles->Emit(Random::Range(1, 6));
        ThrowBulletAndCasing();
    }
    // Comes after the shot because the rig's own switch works without a player, but the reload
    // flag is read from one.
    if (!player) return;
    MagazineReload(player->onReload);
}

Routine Gun::HandgunSliderBackDelay() {
    co_await Seconds(sliderBackTimer);
    if (anim) {
        anim->SetBool("Out Of Ammo Slider", false);
        anim->SetLayerWeight(1, 0);
    }
    hasStartedSliderBack = false;
}
