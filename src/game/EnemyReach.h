#pragma once
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace engine {
class World;
}

/// Checks every enemy of every level row against the run that meets it: standing where the rig
/// stops for the enemy's battle zone, the player must be within the enemy's wake distance of it
/// (or it never wakes), the enemy's spawn and cover points must lie outside the level's solid
/// geometry, and the player's camera must see some part of the enemy where it stands to fight
/// (its cover point, else its spawn point) past that geometry: a shot registers only what its
/// camera ray meets first. `worlds` is the director's level table (JSON fields), `build` the build
/// list. Appends one line per fault.
void CheckEnemyReach(engine::World& world, const std::vector<std::string>& build, const engine::json& worlds,
                     const std::string& mainFile, std::vector<std::string>& errors);
