#include "weapons/HandgunScriptMorv.h"

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/GameController.h"
#include "player/PlayerController.h"
#include "weapons/GunShot.h"

using namespace engine;
using Gun = HandgunScriptMorv;

void Gun::Describe(Fields<Gun>& f) {
    rig::DescribeShared(f);
    f.Field("shooting", &Gun::shooting);
    rig::DescribeScope(f, 2, &Gun::scope2, &Gun::scope2Texture, &Gun::scope2TextureSize, &Gun::scope2AimFOV);
    rig::DescribeScope(f, 3, &Gun::scope3, &Gun::scope3Texture, &Gun::scope3TextureSize, &Gun::scope3AimFOV);
    f.Field("silencer", &Gun::silencer);
    f.Field("sliderBackTimer", &Gun::sliderBackTimer);
    f.Field("ammo", &Gun::ammo);
    f.Field("showBulletInMagDelay", &Gun::showBulletInMagDelay);
    f.Field("bulletInMagRenderer", &Gun::bulletInMagRenderer);
    f.Field("enableMuzzleflash", &Gun::enableMuzzleflash);
}

void Gun::OnCreate() {
    anim = GetComponent<Animator>();
}

void Gun::OnStart() {
    rig::StartRig(*this);
}

void Gun::OnUpdate() {
    if (randomMuzzleflash) randomMuzzleflashValue = Random::Range(minRandomValue, maxRandomValue);
    if (!GameController::instance) return;
    PlayerController* player = rig::LevelPlayer();
    if ((player && player->shoot && !outOfAmmo) || shooting) {
        if (player) player->shoot = false;
        shooting = false;
        if (anim) anim->Play("Fire", 0, 0);
        if (!silencer && muzzleParticles) muzzleParticles->Play();
        rig::PlayGated(shootAudioSource.get(), SoundClips.shootSound);
        gunshot::Kick(0.9f);
        // The pistol flashes on every shot; its sparks take their own small count.
        if (!silencer && muzzleParticles) muzzleParticles->Emit(1);
        if (enableSparks && sparkParticles) sparkParticles->Emit(Random::Range(1, 6));
        if (Prefabs.bulletPrefab) {
            gunshot::ThrowBullet(Prefabs.bulletPrefab, Spawnpoints.bulletSpawnPoint.get(), bulletForce);
            gunshot::ThrowCasing(Prefabs.casingPrefab, Spawnpoints.casingSpawnPoint.get());
        }
    }
    if (!player) return;
    gunshot::ReloadStep(player->onReload, timer, isReloading, 0.2f, [this] {
        if (anim) anim->Play("Reload Out Of Ammo", 0, 0);
        rig::PlayGated(mainAudioSource.get(), SoundClips.reloadSoundOutOfAmmo);
    });
}

Routine Gun::HandgunSliderBackDelay() {
    co_await Seconds(sliderBackTimer);
    if (anim) {
        anim->SetBool("Out Of Ammo Slider", false);
        anim->SetLayerWeight(1, 0);
    }
    hasStartedSliderBack = false;
}

Routine Gun::GrenadeSpawnDelay() {
    co_await Seconds(grenadeSpawnDelay);
    if (Prefabs.grenadePrefab && Spawnpoints.grenadeSpawnPoint)
        Instantiate(Prefabs.grenadePrefab, Spawnpoints.grenadeSpawnPoint->position(),
                    Spawnpoints.grenadeSpawnPoint->rotation());
}

Routine Gun::ShowBulletInMag() {
    co_await Seconds(showBulletInMagDelay);
    if (bulletInMagRenderer) bulletInMagRenderer->SetEnabled(true);
}

void Gun::AnimationCheck() {
    isReloading =
        anim && (anim->IsInState(0, "Reload Out Of Ammo") || anim->IsInState(0, "Reload Ammo Left"));
}
