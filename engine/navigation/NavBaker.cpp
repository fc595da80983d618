/*
 * Bakes a navmesh state by building it, writing its tiles to a file and then replacing its entry
 * in the index held in memory. The index file itself is not written here. Cleanup trusts that
 * index, so it belongs after the states have been baked: a tile file not yet listed would be
 * deleted.
 */
#include "engine/navigation/NavBaker.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/content/Assets.h"

namespace engine {

std::string NavBaker::Bake(const std::string& name, const NavSource& source, NavBakeIndex& index,
                           std::string& report) {
    const auto start = std::chrono::steady_clock::now();
    std::string why;
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(source.geometry, source.settings, &why);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Having no navmesh is a normal outcome here: the reason goes into the report and the error
    // text stays empty.
    if (!mesh) {
        report = index.scene + " " + name + ": no navmesh (" + why + ")";
        return {};
    }
    NavBakeIndex::Variant v;
    v.name = name;
    v.file = NavBakeIndex::DataPathOf(index.scene, name);
    if (v.file.empty()) return index.scene + ": only scenes under the content root have baked navmeshes";
    const std::vector<unsigned char> bytes = mesh->Tiles().Write();
    v.sourceHash = source.hash;
    v.dataHash = HashBytes(bytes.data(), bytes.size());
    v.bytes = bytes.size();
    v.tiles = mesh->tileCount();
    v.polygons = mesh->polygonCount();
    // The file is written before the index changes, so a failed write leaves the index as it was.
    if (std::string err = NavBakeIndex::WriteData(v.file, bytes); !err.empty()) return err;
    char line[300];
    std::snprintf(line, sizeof line, "%s %s: %d tiles, %d polygons, %zu bytes, built in %.1f ms",
                  index.scene.c_str(), name.c_str(), v.tiles, v.polygons, v.bytes, ms);
    report = line;
    // Baking a name again replaces its entry, which moves to the end of the list.
    std::erase_if(index.variants, [&](const NavBakeIndex::Variant& old) { return old.name == name; });
    index.variants.push_back(std::move(v));
    return {};
}

void NavBaker::RemoveUnlisted(const NavBakeIndex& index) {
    namespace fs = std::filesystem;
    // Tile sets of the scene are "<stem>.<state>.bin" beside each other.
    const fs::path probe = Assets::FullPath(NavBakeIndex::DataPathOf(index.scene, "x"));
    // For "level1.x.bin" this drops the five characters "x.bin" and keeps "level1.", whose dot
    // stops "level10.set0.bin" from matching.
    const std::string stem = probe.filename().string().substr(0, probe.filename().string().size() - 5);
    std::error_code ec;
    for (auto& e : fs::directory_iterator(probe.parent_path(), ec)) {
        const std::string file = e.path().filename().string();
        if (file.rfind(stem, 0) != 0 || e.path().extension() != ".bin") continue;
        bool listed = false;
        for (auto& v : index.variants)
            listed |= fs::path(v.file).filename().string() == file;
        if (!listed) fs::remove(e.path(), ec);
    }
}

}  // namespace engine
