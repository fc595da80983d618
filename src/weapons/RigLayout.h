#pragma once
// What the game-driven gun rigs read of the game: the sound switch, the level's player and the
// player's weapon record.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

class PlayerController;
class WeaponData;

namespace rig {

/// True when the rig may play a sound: the settings exist and their sound switch is on.
bool SoundOn();

/// Plays clip on source when the sound switch allows it.
void PlayGated(engine::AudioSource* source, engine::AudioClip* clip);

/// The player of the running level, or null.
PlayerController* LevelPlayer();
/// The weapon record of the player rig (the object tagged "Player"), or null.
WeaponData* PlayerWeapon();

}  // namespace rig
