#pragma once
#include <string>
#include <vector>

namespace engine {
class World;
}

/// Checks that every enemy with a cover point in a level scene can stand at it: for each
/// battle-zone set the scene's navmesh is built as it is once that set is shown, and the path from
/// the enemy to its cover must bring it within the stopping distance the enemy runs with. Appends
/// one line per unreachable cover.
void CheckCoverReach(engine::World& world, const std::string& sceneFile, std::vector<std::string>& errors);
