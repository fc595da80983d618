#pragma once
#include <string>
#include <vector>

#include "engine/navigation/NavigationSystem.h"

namespace engine {
class World;
}

/// The navmesh states of the level scenes (build index 2 on), baked at content-build time so a
/// level never waits for Recast: "base" as the scene loads (its battle-zone sets hidden by the
/// level controller) and "set<k>" with set k shown, as the level plays it.
class LevelNavMeshes {
  public:
    struct State {
        std::string name;
        engine::NavSource source;
    };

    /// Loads the scene into the world (creation callbacks run, no frame), lists its states and
    /// unloads it again; an error text when it does not load.
    static std::string States(engine::World& world, const std::string& scenePath, std::vector<State>& out);
    /// Bakes every level scene of the world's build list: tile sets and their index under the
    /// content root. One line per state in `report`; returns the errors.
    static std::vector<std::string> BakeAll(engine::World& world, std::vector<std::string>& report);
    /// Appends one line per level scene whose baked data is missing, damaged or no longer matches it.
    static void Check(engine::World& world, std::vector<std::string>& errors);
};
