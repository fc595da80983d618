#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace engine {

/// An object tree read from a template file; instantiate it with Instantiate().
class Template final : public Asset {
  public:
    json root;  // the file's single object entry
};

/// The asset registry: loads content files by path (relative to the content root), once per
/// process, and owns them. JSON files dispatch on their "type"; other files on their extension.
class Assets {
  public:
    /// Makes an asset from a file. rel is the content path, full the file path, doc the parsed JSON
    /// (null for non-JSON files). Returns null and sets error on bad content.
    using Loader = std::function<std::unique_ptr<Asset>(const std::string& rel, const std::string& full,
                                                        const json* doc, std::string& error)>;

    static void SetRoot(std::string dir);
    static const std::string& root();
    /// Where the build leaves what it made from content once, so loads need not make it at every
    /// start (synthesised sounds, font atlases): the build's `baked` folder by default.
    static void SetBakedRoot(std::string dir);
    static const std::string& bakedRoot();
    static std::string FullPath(const std::string& rel);

    /// Loaders by JSON "type" name ("Material") or by extension (".wav").
    static void RegisterLoader(const std::string& typeOrExtension, Loader loader);
    /// Whether a file that is not JSON has a loader for its extension (the others are data that a
    /// component reads itself, such as baked navmeshes).
    static bool HasLoaderFor(const std::string& path);

    /// The asset at path, loading it on first use; null with error set when it cannot be had.
    static Asset* Load(const std::string& path, std::string* error = nullptr);
    template <class T>
    static T* Load(const std::string& path, std::string* error = nullptr) {
        Asset* a = Load(path, error);
        T* t = dynamic_cast<T*>(a);
        if (a && !t && error) *error = path + ": is not a " + TypeNameOf(typeid(T));
        return t;
    }
    static const Template* LoadTemplate(const std::string& path, std::string* error = nullptr) {
        return Load<Template>(path, error);
    }
    /// The asset at path as its file reads now, made by the same loader as Load but not held: for a
    /// tool that puts changed content into the assets already in use (the content watcher). Null
    /// with error set on bad content.
    static std::unique_ptr<Asset> ReadFresh(const std::string& path, std::string* error = nullptr);
    /// The asset held at path, or null when it was never loaded (nothing is read).
    static Asset* Find(const std::string& path);
    /// Registers an asset made by code under a path (generated icons, test fixtures).
    static Asset* Add(const std::string& path, std::unique_ptr<Asset> asset);
    /// Forgets every asset (tests that need fresh authored values).
    static void Clear();
    /// Forgets the asset at path, so its next Load reads the file again (a tool that rewrites one
    /// file between reads). Nothing may still point at it.
    static void Forget(const std::string& path);
    static size_t count();
    /// Every asset held, in path order (tools that list what is loaded).
    static std::vector<Asset*> All();
};

/// A 64-bit hash of bytes (FNV-1a); baked files carry the hash of what they were made from.
uint64_t ContentHash(std::string_view bytes);

/// Reads a JSON file; returns an error text naming the file and the problem, empty on success.
std::string ReadJsonFile(const std::string& fullPath, json& out);
std::string ReadJsonFile(const std::string& fullPath, ordered_json& out);

}  // namespace engine
