#pragma once
#include <string>

#include "engine/navigation/NavBakeIndex.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

/// Bakes navmesh states at content-build time: builds each with Recast, writes its tile set under
/// the content root and lists it in the scene's index (write the index afterwards).
class NavBaker {
  public:
    /// Bakes one state of index.scene. Returns an error text (empty on success); `report` gets
    /// one line on the state (a state without walkable ground gets no file, only the line).
    static std::string Bake(const std::string& name, const NavSource& source, NavBakeIndex& index,
                            std::string& report);
    /// Deletes tile-set files of index.scene that the index does not name (states that went away).
    static void RemoveUnlisted(const NavBakeIndex& index);
};

}  // namespace engine
