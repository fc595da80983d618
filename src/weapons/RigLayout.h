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

/// The held weapon's magazine as a rig fires and reloads it, shown round by round on the gameplay
/// field. Spending never refuses a shot: a rig that runs dry reloads by itself.
class Magazine {
  public:
    /// Full, `size` rounds (the weapon's ammo; none for a null weapon).
    void Load(const WeaponData* weapon);
    /// One round fired: the field's icon of it is spent. True when that emptied the magazine.
    bool Spend();
    /// Full again, and so is the field.
    void Refill();
    int rounds() const { return rounds_; }
    int size() const { return size_; }
    bool empty() const { return rounds_ == 0 && size_ > 0; }

  private:
    int rounds_ = 0, size_ = 0;
};

/// The player of the running level, or null.
PlayerController* LevelPlayer();
/// The weapon record of the player rig (the object tagged "Player"), or null.
WeaponData* PlayerWeapon();

}  // namespace rig
