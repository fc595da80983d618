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
}

void BowScript::OnUpdate() {
    PlayerController* player = GameController::instance ? GameController::instance->player.get() : nullptr;
    if (!player) return;
    if (player->shoot) {
        if (anim) anim->SetTrigger("shoot");
        player->shoot = false;
    }
    if (player->onReload && anim) anim->SetTrigger("end");
    // A bow has no magazine: the request is spent at once, so every later request lets it down again.
    player->onReload = false;
}
