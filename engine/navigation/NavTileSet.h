#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The tiles of a Detour navmesh as a file holds them: RecastDemo's tile-set layout, which the
/// browser build reads with the same library. Little-endian, 32-bit polygon references:
///   header {int magic 'MSET', int version 1, int tileCount, dtNavMeshParams}
///   then per tile {dtTileRef ref, int dataSize, dataSize bytes of Detour tile data}.
struct NavTileSet {
    /// dtNavMeshParams, field for field.
    struct Params {
        float origin[3] = {0, 0, 0};
        float tileWidth = 0;
        float tileHeight = 0;
        int maxTiles = 0;
        int maxPolys = 0;
    };
    struct Tile {
        uint32_t ref = 0;  // where the tile sat in the mesh it was saved from
        std::vector<unsigned char> data;
    };
    Params params;
    std::vector<Tile> tiles;

    /// The file bytes.
    std::vector<unsigned char> Write() const;
    /// Reads file bytes; an empty string on success, else what is wrong with them.
    std::string Read(const std::vector<unsigned char>& bytes);
};

}  // namespace engine
