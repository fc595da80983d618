/*
 * Plays the parts of a shot and its reload without keeping state of its own. The fire time,
 * countdown and reload flag belong to the caller and come in by reference, so each rig must pass
 * the same variables every time.
 */
#include "weapons/GunShot.h"

#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "player/ViewPunch.h"

using namespace engine;

namespace gunshot {

void Flash(bool random, int draw, bool muzzle, bool sparks, ParticleEmitter* muzzleFx,
           ParticleEmitter* sparkFx, int minSpark, int maxSpark) {
    if (!random) {
        if (muzzle && muzzleFx) muzzleFx->Emit(1);
        return;
    }
    if (draw != 1) return;
    if (sparks && sparkFx) sparkFx->Emit(Random::Range(minSpark, maxSpark));
    if (muzzle && muzzleFx) muzzleFx->Emit(1);
}

bool PassGate(float& lastFired, float fireRate) {
    const float now = Time::now();
    // A rate of 10 needs more than 0.1 s between shots; a rate of 0 makes the wait infinite. The
    // negated test also refuses a NaN.
    if (!(now - lastFired > 1.0f / fireRate)) return false;
    lastFired = now;
    return true;
}

void Kick(float degrees) {
    if (ViewPunch* punch = ViewPunch::Main()) punch->Kick(degrees);
}

void ThrowBullet(const Template* bullet, Transform* at, float speed) {
    if (!bullet) return;
    const vec3 p = at ? at->position() : vec3(0);
    const quat q = at ? at->rotation() : quat(1, 0, 0, 0);
    Object* b = Instantiate(bullet, p, q);
    if (!b) return;
    // The direction comes from the created bullet, and one without a Rigidbody gets no speed here.
    if (auto* rb = b->GetComponent<Rigidbody>()) rb->SetVelocity(b->transform().forward() * speed);
}

void ThrowCasing(const Template* casing, Transform* at) {
    if (!casing) return;
    Instantiate(casing, at ? at->position() : vec3(0), at ? at->rotation() : quat(1, 0, 0, 0));
}

void ReloadStep(bool flag, float& timer, bool& isReloading, float rearm, const std::function<void()>& start) {
    if (flag) {
        timer -= Time::delta();
        // isReloading keeps start from running again while the timer sinks below zero. A flag
        // dropped earlier keeps the remainder: 2 s less 0.5 s leaves 1.5 s for next time.
        if (timer <= 0 && !isReloading) {
            start();
            isReloading = true;
        }
    } else if (isReloading) {
        timer = rearm;
        isReloading = false;
    }
}

}  // namespace gunshot
