/*
 * Sets off a barrel in two passes over its listed enemies: the first may call the whole blast off,
 * the second kills and throws them. Nothing is spawned or harmed before the first pass is through,
 * so a refused blast can be tried again later.
 */
#include "enemies/BarrelBlow.h"

#include "engine/content/Types.h"
#include "ui/SoundBoard.h"

#include "enemies/EnemyBasic.h"
#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameController.h"
#include "player/PlayerController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(BarrelBlow);

void BarrelBlow::Describe(Fields<BarrelBlow>& f) {
    f.Field("enemiesAround", &BarrelBlow::enemiesAround);
    f.Field("blowPrefab", &BarrelBlow::blowPrefab);
    f.Action("Blow", &BarrelBlow::Blow);
}

void BarrelBlow::Blow() {
    // Enemies that no longer exist don't hold the blast back, and an empty list lets the barrel
    // blow up alone.
    for (auto& e : enemiesAround)
        if (e && !e->canBeKilled) return;  // a wave not yet armed keeps the barrel standing
    const vec3 barrel = transform().position();
    if (blowPrefab) Instantiate(blowPrefab, barrel, quat(1, 0, 0, 0));
    SoundBoard::Play("explosion");
    for (auto& ref : enemiesAround) {
        EnemyBasic* e = ref.get();
        if (!e) continue;
        const vec3 at = e->transform().position();
        if (GameController::instance && GameController::instance->bloodVFX) {
            // Up axis along the way from the enemy to the barrel.
            const vec3 d = barrel - at;
            const float len = glm::length(d);
            // When the two positions all but coincide, dividing by the length would give no usable
            // direction, so the effect stays unrotated.
            const quat rot = len > 1e-5f ? glm::rotation(kWorldUp, d / len) : quat(1, 0, 0, 0);
            Instantiate(GameController::instance->bloodVFX, at + kWorldUp, rot);
        }
        // No ray struck the enemy, hence the empty hit; the call comes while Die has not yet run.
        if (GameController::instance && GameController::instance->player)
            GameController::instance->player->ShootMatrixLikeLogic(*e, RaycastHit{});
        e->Die();
        // Comes after Die, which switches the ragdoll parts on. The offset is not normalised: an
        // enemy 2 units away gets 340 away from the barrel plus 460 along its own up axis.
        if (e->defaultForceRig)
            e->defaultForceRig->AddForce((at - barrel) * 170.0f + e->transform().up() * 460.0f,
                                         ForceMode::Impulse);
    }
    Destroy(object());
}
