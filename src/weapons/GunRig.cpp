/*
 * Supplies the effect steps shared by the rigs. DrawFlash stores a value in randomMuzzleflashValue
 * and Flash later hands it to gunshot::Flash, so the draw must come first. The two routines create
 * a grenade or a casing after a wait.
 */
#include "weapons/GunRig.h"

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "weapons/GunShot.h"

using namespace engine;

void GunRig::prefabs::Describe(Fields<prefabs>& f) {
    f.Field("bulletPrefab", &prefabs::bulletPrefab);
    f.Field("casingPrefab", &prefabs::casingPrefab);
    f.Field("grenadePrefab", &prefabs::grenadePrefab);
}

void GunRig::DrawFlash() {
    // With the defaults 1 and 5 the draw is 1, 2, 3 or 4, and just the 1 lets a shot flash.
    if (randomMuzzleflash) randomMuzzleflashValue = Random::Range(minRandomValue, maxRandomValue);
}

void GunRig::Flash(bool muzzle, int minSpark, int maxSpark) {
    gunshot::Flash(randomMuzzleflash, randomMuzzleflashValue, muzzle, enableSparks, muzzleParticles.get(),
                   sparkParticles.get(), minSpark, maxSpark);
}

void GunRig::PlayOn(AudioSource* source, AudioClip* clip) {
    if (!source) return;
    source->clip = clip;
    source->Play();
}

Routine GunRig::GrenadeSpawnDelay(const Template* grenade, Ref<Transform> at) {
    co_await Seconds(grenadeSpawnDelay);
    // Checked after the wait, because the spawn point may have gone meanwhile.
    if (grenade && at) Instantiate(grenade, at->position(), at->rotation());
}

Routine GunRig::CasingDelay(float delay, const Template* casing, Ref<Transform> at) {
    co_await Seconds(delay);
    gunshot::ThrowCasing(casing, at.get());
}
