#include "weapons/BowScript.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "game/GameController.h"
#include "player/PlayerController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(BowScript);

void BowScript::Describe(Fields<BowScript>& f) {
    f.Field("anim", &BowScript::anim);
    f.Field("weaponPrefs", &BowScript::weaponPrefs);
}

void BowScript::OnStart() {
    anim = GetComponent<Animator>();
    if (GameController::instance && GameController::instance->player)
        weaponPrefs = GameController::instance->player->weapon;
    quiver.Load(weaponPrefs);
}

void BowScript::OnUpdate() {
    PlayerController* player = GameController::instance ? GameController::instance->player.get() : nullptr;
    if (!player) return;
    if (player->shoot) {
        if (anim) anim->SetTrigger("shoot");
        player->shoot = false;
        // The last arrow loosed, the bow is let down and takes a full quiver, as a reload does.
        if (quiver.Spend()) {
            if (anim) anim->SetTrigger("end");
            quiver.Refill();
        }
    }
    if (player->onReload) {
        if (anim) anim->SetTrigger("end");
        quiver.Refill();
    }
    // A bow has no magazine: the request is spent at once, so every later request lets it down again.
    player->onReload = false;
}
