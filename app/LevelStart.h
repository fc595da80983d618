#pragma once
#include <string>

namespace engine {
class KeyValueStore;
}

namespace app {

/// Puts a saved record in the store that starts the game at level `level` of world `world`, as a
/// player who won every level before it would: the money, the loot boxes opened on the way (their
/// weapons unlocked, the last one in hand) and the count of levels won. Reads the level table and
/// the weapons from the content. A `weapon` named (its `weaponName`) is unlocked and put in hand
/// instead. Returns what is wrong, empty on success.
std::string PresetStoreAtLevel(engine::KeyValueStore& store, int world, int level,
                               const std::string& weapon = {});

}  // namespace app
