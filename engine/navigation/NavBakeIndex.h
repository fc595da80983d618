#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// The baked navmeshes of one scene: a JSON sidecar beside the tile-set files, naming for each
/// baked state of the scene its file and the digest of the geometry and settings it was built
/// from (SourceHash). A state whose digest no longer matches is stale and is never loaded.
/// Files live under the content root: scene "scenes/level1.json" has its index at
/// "navmesh/scenes/level1.json" and its state "set0" at "navmesh/scenes/level1.set0.bin".
class NavBakeIndex {
  public:
    struct Variant {
        std::string name;
        std::string file;  // content path of the tile set
        uint64_t sourceHash = 0;
        uint64_t dataHash = 0;  // of the file's bytes, so a damaged or swapped file is refused
        size_t bytes = 0;
        int tiles = 0;
        int polygons = 0;
    };

    std::string scene;  // the scene's content path
    std::vector<Variant> variants;

    /// Content path of a scene's index; empty for a scene outside the content root (tests' scenes).
    static std::string IndexPathOf(const std::string& scenePath);
    /// Content path of a baked state's tile set.
    static std::string DataPathOf(const std::string& scenePath, const std::string& variant);

    /// Reads the index of a scene. False when there is none or it is unreadable (`error` says
    /// which: empty when there is simply none).
    bool Read(const std::string& scenePath, std::string& error);
    /// Writes the index file; an error text, empty on success.
    std::string Write() const;
    /// The state baked from this digest, or null.
    const Variant* Find(uint64_t sourceHash) const;
    const Variant* Named(const std::string& name) const;
    /// Reads a state's tile-set bytes and checks their size and digest; an error text, empty on success.
    static std::string ReadData(const Variant& v, std::vector<unsigned char>& out);
    /// Writes bytes to a content path (creating folders); an error text, empty on success.
    static std::string WriteData(const std::string& contentPath, const std::vector<unsigned char>& bytes);
};

}  // namespace engine
