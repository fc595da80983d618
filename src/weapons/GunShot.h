#pragma once
// The pieces of a shot that every game-driven rig plays the same way.
#include <functional>

#include "engine/content/Assets.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleEmitter.h"

namespace gunshot {

/// The flash of a gated shot. Without the random draw: one muzzle particle when `muzzle` allows.
/// With it, only a draw of 1 flashes: sparks (a count in [minSpark, maxSpark)) when enabled,
/// then the muzzle particle.
void Flash(bool random, int draw, bool muzzle, bool sparks, engine::ParticleEmitter* muzzleFx,
           engine::ParticleEmitter* sparkFx, int minSpark, int maxSpark);

/// The fire gate: true, and lastFired moved to now, when more than 1 / fireRate game seconds have
/// passed since lastFired (never with a rate of 0).
bool PassGate(float& lastFired, float fireRate);

/// Kicks the drawn view up by a fraction of a degree; the shot's ray does not move with it.
void Kick(float degrees);

/// A visual bullet at the spawn point's placement, flying along its forward at speed.
void ThrowBullet(const engine::Template* bullet, engine::Transform* at, float speed);
/// A casing at the spawn point's placement.
void ThrowCasing(const engine::Template* casing, engine::Transform* at);

/// The reload delay: while the flag is up the countdown runs, and at zero the reload starts once;
/// when the flag falls after a reload the rig re-arms with the full delay.
void ReloadStep(bool flag, float& timer, bool& isReloading, float rearm, const std::function<void()>& start);

}  // namespace gunshot
