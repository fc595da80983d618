/*
 * Settles what a player's bullet does on touch: it registers and kills an enemy through the
 * PlayerController, or blows a barrel. Without a GameController a touch does nothing. Arrows
 * outlive their hits and remember whom they met.
 */
#include "player/BulletDistance.h"

#include "enemies/BarrelBlow.h"
#include "enemies/EnemyBasic.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/GameController.h"
#include "player/PlayerController.h"
#include "weapons/ArrowLogic.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(BulletDistance);

void BulletDistance::Describe(Fields<BulletDistance>& f) {
    f.Field("target", &BulletDistance::target);
    f.Field("ImFlyToImmortal", &BulletDistance::ImFlyToImmortal);
}

void BulletDistance::OnStart() {
    arrow_ = GetComponent<ArrowLogic>() != nullptr;
    if (!arrow_) Destroy(object(), 5);
}

void BulletDistance::OnTriggerEnter(Collider& other) {
    if (!GameController::instance) return;
    if (EnemyBasic* e = other.GetComponentInParent<EnemyBasic>()) {
        if (arrow_) {
            for (auto& m : met_)
                if (m.get() == e) return;
            met_.emplace_back(e);
        }
        if (!ImFlyToImmortal && e->canBeKilled && GameController::instance->player) {
            RaycastHit record;
            // One unit back along the flight path, so the blood starts behind the bullet and not
            // at its centre.
            record.point = transform().position() - transform().forward();
            PlayerController& p = *GameController::instance->player;
            // Counts an enemy the ray left out because it was still running to cover; one still
            // listed in enemyHit is not added twice.
            p.ShootMatrixLikeLogic(*e, record);
            p.DieEnemyLogic(*e, record);
        }
        if (!arrow_) Destroy(object());
        return;
    }
    if (BarrelBlow* barrel = other.object().GetComponent<BarrelBlow>()) barrel->Blow();
}
