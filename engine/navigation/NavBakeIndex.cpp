#include "engine/navigation/NavBakeIndex.h"

#include <filesystem>
#include <iterator>

#include "engine/content/Assets.h"
#include "engine/core/FileIo.h"
#include "engine/navigation/NavGeometry.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The scene's path relative to the content root, without ".json"; empty when outside it.
std::string Stem(const std::string& scenePath) {
    std::string rel = scenePath;
    if (!rel.empty() && rel[0] == '/') {
        std::error_code ec;
        const fs::path r = fs::relative(fs::path(rel), fs::path(Assets::root()), ec);
        rel = ec ? std::string() : r.generic_string();
        if (rel.empty() || rel.rfind("..", 0) == 0) return {};
    }
    if (rel.size() > 5 && rel.compare(rel.size() - 5, 5, ".json") == 0) rel.resize(rel.size() - 5);
    return rel;
}

bool ParseHash(const json& v, uint64_t& out) {
    if (!v.is_string()) return false;
    const std::string s = v.get<std::string>();
    if (s.size() != 16 || s.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    out = std::stoull(s, nullptr, 16);
    return true;
}

}  // namespace

std::string NavBakeIndex::IndexPathOf(const std::string& scenePath) {
    const std::string stem = Stem(scenePath);
    return stem.empty() ? std::string() : "navmesh/" + stem + ".json";
}

std::string NavBakeIndex::DataPathOf(const std::string& scenePath, const std::string& variant) {
    const std::string stem = Stem(scenePath);
    return stem.empty() ? std::string() : "navmesh/" + stem + "." + variant + ".bin";
}

bool NavBakeIndex::Read(const std::string& scenePath, std::string& error) {
    error.clear();
    variants.clear();
    scene = scenePath;
    const std::string rel = IndexPathOf(scenePath);
    std::error_code ec;
    if (rel.empty() || !fs::exists(Assets::FullPath(rel), ec)) return false;
    json doc;
    if (error = ReadJsonFile(Assets::FullPath(rel), doc); !error.empty()) return false;
    const json* list = doc.is_object() && doc.contains("variants") ? &doc["variants"] : nullptr;
    if (!list || !list->is_array()) {
        error = rel + ": /variants: expected an array of baked states";
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        Variant v;
        const bool ok = e.is_object() && e.contains("name") && e["name"].is_string() && e.contains("file") &&
                        e["file"].is_string() && e.contains("sourceHash") &&
                        ParseHash(e["sourceHash"], v.sourceHash) && e.contains("dataHash") &&
                        ParseHash(e["dataHash"], v.dataHash) && e.contains("bytes") &&
                        e["bytes"].is_number_unsigned();
        if (!ok) {
            error = rel + ": /variants/" + std::to_string(i) +
                    ": expected name, file, sourceHash, dataHash (16 hex digits) and bytes";
            variants.clear();
            return false;
        }
        v.name = e["name"].get<std::string>();
        v.file = e["file"].get<std::string>();
        v.bytes = e["bytes"].get<size_t>();
        v.tiles = e.value("tiles", 0);
        v.polygons = e.value("polygons", 0);
        variants.push_back(std::move(v));
    }
    return true;
}

std::string NavBakeIndex::Write() const {
    const std::string rel = IndexPathOf(scene);
    if (rel.empty()) return scene + ": only scenes under the content root have baked navmeshes";
    ordered_json doc;
    doc["generated"] = "by scripts/bake-navmesh from " + scene + "; do not edit";
    doc["scene"] = scene;
    doc["format"] = "Detour tile set (MSET 1)";
    doc["variants"] = ordered_json::array();
    for (const Variant& v : variants) {
        ordered_json e;
        e["name"] = v.name;
        e["file"] = v.file;
        e["sourceHash"] = HashText(v.sourceHash);
        e["dataHash"] = HashText(v.dataHash);
        e["bytes"] = v.bytes;
        e["tiles"] = v.tiles;
        e["polygons"] = v.polygons;
        doc["variants"].push_back(e);
    }
    const std::string text = doc.dump(1) + "\n";
    return WriteData(rel, std::vector<unsigned char>(text.begin(), text.end()));
}

const NavBakeIndex::Variant* NavBakeIndex::Find(uint64_t sourceHash) const {
    for (const Variant& v : variants)
        if (v.sourceHash == sourceHash) return &v;
    return nullptr;
}

const NavBakeIndex::Variant* NavBakeIndex::Named(const std::string& name) const {
    for (const Variant& v : variants)
        if (v.name == name) return &v;
    return nullptr;
}

std::string NavBakeIndex::ReadData(const Variant& v, std::vector<unsigned char>& out) {
    if (!FileIo::Read(Assets::FullPath(v.file), out)) return v.file + ": cannot open the baked navmesh";
    if (out.size() != v.bytes || HashBytes(out.data(), out.size()) != v.dataHash)
        return v.file + ": the baked navmesh is not the file its index describes (damaged or replaced)";
    return {};
}

std::string NavBakeIndex::WriteData(const std::string& contentPath, const std::vector<unsigned char>& bytes) {
    const fs::path full = Assets::FullPath(contentPath);
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    const bool written = FileIo::Write(
        full.string(), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return written ? std::string() : contentPath + ": cannot write it";
}

}  // namespace engine
