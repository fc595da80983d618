#pragma once
#include <string>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavTileSet.h"

namespace engine {

/// Builds Detour navmesh tiles from scene geometry with Recast, one tile at a time. The grid covers
/// only the walkable triangles (and, when the geometry has volumes, only those); tiles with no
/// walkable surface are left out.
class NavMeshBuilder {
  public:
    /// The flag of every walkable polygon; path queries include only it.
    static constexpr unsigned short kWalkFlag = 1;

    /// Fills `out`; an empty string on success, else why there is no navmesh.
    static std::string Build(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                             NavTileSet& out);
};

}  // namespace engine
