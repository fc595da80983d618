/*
 * Gives gun rigs their view of the game's settings, player and weapon, answering false or null
 * when a link in the chain is absent.
 */
#include "weapons/RigLayout.h"

#include "engine/core/Object.h"
#include "game/GameController.h"
#include "player/PlayerController.h"
#include "save/PreferencesManager.h"

namespace rig {

bool SoundOn() {
    return PreferencesManager::instance && PreferencesManager::instance->sound.current;
}

void PlayGated(engine::AudioSource* source, engine::AudioClip* clip) {
    if (!source || !SoundOn()) return;
    // The clip must be set before Play, and it replaces whatever clip the source held.
    source->clip = clip;
    source->Play();
}

PlayerController* LevelPlayer() {
    if (!GameController::instance) return nullptr;
    return GameController::instance->player.get();
}

WeaponData* PlayerWeapon() {
    // Found by tag, so this works without a GameController.
    engine::Object* player = engine::FindWithTag("Player");
    PlayerController* pc = player ? player->GetComponent<PlayerController>() : nullptr;
    return pc ? pc->weapon : nullptr;
}

}  // namespace rig
