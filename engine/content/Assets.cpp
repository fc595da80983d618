/*
 * Turns content paths into shared assets and keeps them in one registry for the process. Load
 * answers from the registry when it can, sends a path with '#' to its container, and otherwise has
 * ReadFresh read the file and Add store the result. ReadFresh picks the loader by the "type"
 * inside a JSON file and by the extension of other files, so loaders have to be registered before
 * the first file that needs them. Loading a template also loads what its entries refer to.
 * Failures come back as null with a text that starts with the content path.
 */
#include "engine/content/Assets.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/content/JsonLimits.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Types.h"
#include "engine/core/FileIo.h"

namespace engine {
namespace {

// The assets map owns its entries; callers get plain pointers that last until the entry is
// replaced, forgotten or cleared. Its keys are normalized paths, so every lookup must go through
// Normalize first.
struct AssetRegistry {
    std::string root = SLOWFIRE_CONTENT_DIR;
    std::string bakedRoot = SLOWFIRE_BAKED_DIR;
    std::map<std::string, Assets::Loader> loaders;
    std::map<std::string, std::unique_ptr<Asset>> assets;
    std::set<std::string> loading;  // cycle guard
};

// Built on first use, so it is ready even for a loader registered during static initialisation.
AssetRegistry& R() {
    static AssetRegistry r;
    return r;
}

// Strips only leading "./" parts, so "././a.json" and "a.json" share a key, while "a/./b.json"
// stays as it is.
std::string Normalize(std::string p) {
    while (p.rfind("./", 0) == 0)
        p = p.substr(2);
    return p;
}

// The result includes the dot, as the loader keys do. A dot before the last slash belongs to a
// directory: "models.v2/readme" has no extension, while "a.tar.gz" gives ".gz".
std::string Extension(const std::string& p) {
    const size_t slash = p.find_last_of('/');
    const size_t dot = p.rfind('.');
    return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : p.substr(dot);
}

// Prefixes the file's content path where a loader named only the JSON path.
bool OnlyKeys(const json& doc, std::initializer_list<std::string_view> allowed, const std::string& rel,
              const char* what, std::string& error) {
    error = CheckKeys(doc, allowed, "", what);
    if (!error.empty()) error = rel + ": " + error;
    return error.empty();
}

// A JSON file whose "type" names a registered data-asset type: fields read onto a new instance.
std::unique_ptr<Asset> LoadDataAsset(const TypeInfo& t, const std::string& rel, const json& doc,
                                     std::string& error) {
    if (!OnlyKeys(doc, {"type", "fields"}, rel, "a data asset", error)) return nullptr;
    std::unique_ptr<Asset> a = t.createAsset();
    LoadContext ctx{rel, nullptr, nullptr};
    // Without "fields" the asset keeps the defaults its type was created with.
    if (doc.contains("fields")) {
        std::string err = ReadFields(t.fields, a.get(), doc["fields"], ctx, "/fields", t.name);
        if (!err.empty()) {
            error = rel + ": " + err;
            return nullptr;
        }
    }
    return a;
}

std::unique_ptr<Asset> LoadTemplateFile(const std::string& rel, const json& doc, std::string& error) {
    if (!OnlyKeys(doc, {"type", "object"}, rel, "a template", error)) return nullptr;
    if (!doc.contains("object") || !doc["object"].is_object()) {
        error = rel + ": /object: a template holds one object entry under \"object\"";
        return nullptr;
    }
    // The object entry is kept as JSON and not checked further here.
    auto t = std::make_unique<Template>();
    t->root = doc["object"];
    return t;
}

// The templates and assets the entries of a template refer to (placed templates, component fields,
// overrides), loaded now rather than by its first copy, which may be made mid-battle.
void PreloadEntry(const json& e, int depth) {
    // The depth limit bounds the recursion through nested children.
    if (!e.is_object() || depth > 64) return;
    if (auto t = e.find("template"); t != e.end() && t->is_string()) {
        // A reference that fails to load does not fail the template that names it, so the error is
        // dropped here.
        std::string ignored;
        Assets::Load(t->get_ref<const std::string&>(), &ignored);
    }
    if (auto cs = e.find("components"); cs != e.end() && cs->is_array())
        for (const json& c : *cs) {
            if (!c.is_object()) continue;
            auto type = c.find("type");
            auto fields = c.find("fields");
            if (type == c.end() || !type->is_string() || fields == c.end()) continue;
            // A type that is not registered is skipped, since without its field list there is no
            // telling which values are references.
            if (const TypeInfo* t = Types::Find(type->get_ref<const std::string&>()))
                PreloadReferences(t->fields, *fields);
        }
    // Overrides are grouped by target, and within a target by component type name, with that
    // component's fields as the value.
    if (auto ov = e.find("overrides"); ov != e.end() && ov->is_object())
        for (const json& target : *ov) {
            if (!target.is_object()) continue;
            for (auto kv = target.begin(); kv != target.end(); ++kv)
                if (const TypeInfo* t = Types::Find(kv.key())) PreloadReferences(t->fields, kv.value());
        }
    if (auto kids = e.find("children"); kids != e.end() && kids->is_array())
        for (const json& k : *kids)
            PreloadEntry(k, depth + 1);
}

}  // namespace

uint64_t ContentHash(std::string_view bytes) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    // Bytes are taken as unsigned: a negative char would be sign-extended and change the upper
    // bits of the hash too, making it depend on the platform.
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

namespace {

template <class Json>
std::string ReadJsonInto(const std::string& fullPath, Json& out) {
    std::string text, error;
    // The size cap applies while reading, before any parsing.
    if (!FileIo::Read(fullPath, text, &error, JsonLimits::kMaxFileBytes)) return error;
    if (std::string e = ParseJson(text, out); !e.empty()) return fullPath + ": " + e;
    return {};
}

}  // namespace

std::string ReadJsonFile(const std::string& fullPath, json& out) {
    if (std::string e = ReadJsonInto(fullPath, out); !e.empty()) return e;
    if (std::string err = CheckJsonLimits(out); !err.empty()) {
        // The document is emptied so that a caller cannot go on with one that broke the limits.
        out = json();
        return fullPath + ": " + err;
    }
    return {};
}

std::string ReadJsonFile(const std::string& fullPath, ordered_json& out) {
    return ReadJsonInto(fullPath, out);
}

void Assets::SetRoot(std::string dir) {
    // FullPath adds its own slash, so "content//" becomes "content"; a lone "/" is kept. Assets
    // loaded already stay registered under the new root.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    R().root = std::move(dir);
}
const std::string& Assets::root() {
    return R().root;
}
void Assets::SetBakedRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    R().bakedRoot = std::move(dir);
}
const std::string& Assets::bakedRoot() {
    return R().bakedRoot;
}
std::string Assets::FullPath(const std::string& rel) {
    // A path starting with '/' bypasses the root. With root "content", "./a.json" becomes
    // "content/a.json".
    return !rel.empty() && rel[0] == '/' ? rel : R().root + "/" + Normalize(rel);
}

// Extensions are registered with their dot, JSON types by the text of "type". A second
// registration under the same key replaces the first.
void Assets::RegisterLoader(const std::string& typeOrExtension, Loader loader) {
    R().loaders[typeOrExtension] = std::move(loader);
}

// Looks at the extension alone, so a ".json" path counts only if a loader was registered under
// ".json", although ReadFresh handles such files itself.
bool Assets::HasLoaderFor(const std::string& path) {
    const std::string ext = Extension(path);
    return !ext.empty() && R().loaders.count(ext) > 0;
}

// The pointer stays owned by the registry or, for a part, by its container. A failure is not
// remembered, so the next call tries the file again.
Asset* Assets::Load(const std::string& pathIn, std::string* error) {
    AssetRegistry& r = R();
    const std::string path = Normalize(pathIn);
    if (auto it = r.assets.find(path); it != r.assets.end()) return it->second.get();
    // For "models/a.glb#meshes/Body" this loads "models/a.glb" and asks it for "meshes/Body".
    // Parts get no registry entry of their own; the container is asked each time.
    if (const size_t hash = path.find('#'); hash != std::string::npos) {
        Asset* container = Load(path.substr(0, hash), error);
        if (!container) return nullptr;
        Asset* part = container->Part(path.substr(hash + 1));
        if (!part) {
            if (error)
                *error = path + ": " + path.substr(0, hash) + " has no part '" + path.substr(hash + 1) + "'";
            return nullptr;
        }
        part->path_ = path;
        return part;
    }
    std::unique_ptr<Asset> asset = ReadFresh(path, error);
    if (!asset) return nullptr;
    Asset* added = Add(path, std::move(asset));
    // Once it is known, so templates that refer to each other find each other loaded.
    if (auto* t = dynamic_cast<Template*>(added)) PreloadEntry(t->root, 0);
    return added;
}

// Neither looks in the registry nor adds to it: each call reads the file again and the caller owns
// the result. Assets that the loader itself loads still go through the registry.
std::unique_ptr<Asset> Assets::ReadFresh(const std::string& pathIn, std::string* error) {
    AssetRegistry& r = R();
    const std::string path = Normalize(pathIn);
    std::string err;
    // A path still in the set is being read further up the call stack, so when a.json needs b.json
    // and b.json needs a.json, the second request for a.json fails instead of recursing forever.
    if (r.loading.count(path)) {
        err = path + ": refers to itself through other assets";
        if (error) *error = err;
        return nullptr;
    }
    r.loading.insert(path);
    const std::string full = FullPath(path);
    const std::string ext = Extension(path);
    std::unique_ptr<Asset> asset;
    if (ext == ".json") {
        json doc;
        err = ReadJsonFile(full, doc);
        if (err.empty()) {
            if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
                err = path + ": /type: an asset file names its type under \"type\"";
            } else {
                const std::string type = doc["type"].get<std::string>();
                // Registered loaders come first, so one can take over "Template" or the name of a
                // data-asset type.
                if (auto l = r.loaders.find(type); l != r.loaders.end()) {
                    asset = l->second(path, full, &doc, err);
                } else if (type == "Template") {
                    asset = LoadTemplateFile(path, doc, err);
                } else if (const TypeInfo* t = Types::Find(type); t && t->createAsset) {
                    asset = LoadDataAsset(*t, path, doc, err);
                } else {
                    err = path + ": /type: unknown asset type '" + type + "'";
                }
            }
        }
    } else if (auto l = r.loaders.find(ext); l != r.loaders.end()) {
        // A null document tells the loader to read the file from the full path itself.
        asset = l->second(path, full, nullptr, err);
    } else {
        err = path + ": no loader for files of this kind";
    }
    // Success and failure both pass here; a path left in the set would be refused as a cycle from
    // then on.
    r.loading.erase(path);
    if (!asset) {
        // Covers a loader that returned null without giving a reason.
        if (err.empty()) err = path + ": could not be loaded";
        // Name the file by its content path: readers name the full one, loaders often only the JSON path.
        if (err.rfind(full, 0) == 0)
            err = path + err.substr(full.size());
        else if (err.rfind(path, 0) != 0)
            err = path + ": " + err;
        if (error) *error = err;
        return nullptr;
    }
    asset->path_ = path;
    return asset;
}

// Never reads a file: null means the path is not registered now. Parts reached through Load are
// not found this way.
Asset* Assets::Find(const std::string& path) {
    auto it = R().assets.find(Normalize(path));
    return it == R().assets.end() ? nullptr : it->second.get();
}

// The asset must not be null. One already registered under the path is destroyed, so pointers to
// it must be gone by then.
Asset* Assets::Add(const std::string& pathIn, std::unique_ptr<Asset> asset) {
    const std::string path = Normalize(pathIn);
    asset->path_ = path;
    Asset* raw = asset.get();
    R().assets[path] = std::move(asset);
    return raw;
}

// Destroys every registered asset, so no pointer from Load, Find or All may be used afterwards.
// Loaders and roots stay.
void Assets::Clear() {
    R().assets.clear();
}
// Destroys the asset if it is registered; the next Load of the path reads the file again.
void Assets::Forget(const std::string& path) {
    R().assets.erase(Normalize(path));
}
size_t Assets::count() {
    return R().assets.size();
}
// Comes in path order, as the map is sorted, and leaves out parts of containers.
std::vector<Asset*> Assets::All() {
    std::vector<Asset*> out;
    for (auto& [path, a] : R().assets)
        out.push_back(a.get());
    return out;
}

}  // namespace engine
