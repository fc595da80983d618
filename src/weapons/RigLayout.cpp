/*
 * Connects the gun rigs to the game's shared instances, checking each for null so that a rig can
 * run without settings, interface or level. Magazine keeps its own count and passes changes on to
 * the gameplay menu when there is one.
 */
#include "weapons/RigLayout.h"

#include "engine/core/Object.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "game/WeaponData.h"
#include "player/PlayerController.h"
#include "save/PreferencesManager.h"
#include "ui/GameplayMenu.h"
#include "ui/UIController.h"

namespace rig {

bool SoundOn() {
    return PreferencesManager::instance && PreferencesManager::instance->sound.current;
}

void PlayGated(engine::AudioSource* source, engine::AudioClip* clip) {
    if (!source || !SoundOn()) return;
    source->clip = clip;
    source->Play();
}

void Magazine::Load(const WeaponData* weapon) {
    size_ = weapon && weapon->ammo > 0 ? weapon->ammo : 0;
    rounds_ = size_;
}

bool Magazine::Spend() {
    // An empty magazine returns false, so only the shot that takes the last round returns true:
    // with two rounds, calls give false, true, false.
    if (rounds_ == 0) return false;
    --rounds_;
    if (UIController::instance && UIController::instance->gameplayMenu)
        UIController::instance->gameplayMenu->SpendBullet();
    return rounds_ == 0;
}

void Magazine::Refill() {
    rounds_ = size_;
    // The director's reload is what arms the field's icons again.
    if (GameCore::instance && UIController::instance && UIController::instance->gameplayMenu)
        GameCore::instance->Reload();
}

PlayerController* LevelPlayer() {
    if (!GameController::instance) return nullptr;
    return GameController::instance->player.get();
}

WeaponData* PlayerWeapon() {
    // Found by tag, so unlike LevelPlayer this needs no GameController.
    engine::Object* player = engine::FindWithTag("Player");
    PlayerController* pc = player ? player->GetComponent<PlayerController>() : nullptr;
    return pc ? pc->weapon : nullptr;
}

}  // namespace rig
