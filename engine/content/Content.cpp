#include "engine/content/Content.h"

#include <filesystem>
#include <map>

#include "engine/content/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::map<std::string, ContentRule>& Rules() {
    static std::map<std::string, ContentRule> rules;
    return rules;
}

std::string LoadSceneFile(World& world, Scene& scene, const std::string& path, bool validateOnly) {
    json doc;
    std::string err = ReadJsonFile(Assets::FullPath(path), doc);
    if (!err.empty()) return err;
    SceneBuilder b(world, &scene, path);
    if (!b.BuildScene(doc)) {
        b.Discard();
        return b.error();
    }
    if (validateOnly) {
        // Resolve references, then throw the batch away before any callback runs.
        const bool ok = b.Resolve();
        b.Discard();
        return ok ? std::string() : b.error();
    }
    return b.Finish() ? std::string() : b.error();
}

}  // namespace

void InstallContent(World& world) {
    world.SetSceneLoader(
        [](World& w, Scene& s, const std::string& path) { return LoadSceneFile(w, s, path, false); });
}

std::string LoadBuildList(World& world, const std::string& path) {
    json doc;
    std::string err = ReadJsonFile(Assets::FullPath(path), doc);
    if (!err.empty()) return err;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return path + ": /scenes: expected an array of scene paths";
    std::vector<std::string> scenes;
    for (size_t i = 0; i < doc["scenes"].size(); ++i) {
        const json& s = doc["scenes"][i];
        if (!s.is_string()) return path + ": /scenes/" + std::to_string(i) + ": expected a scene path";
        scenes.push_back(s.get<std::string>());
    }
    world.SetBuildList(std::move(scenes));
    return {};
}

Object* TryInstantiate(const Template* t, Transform* parent, std::string& error) {
    if (!t) {
        error = "Instantiate: no template";
        return nullptr;
    }
    World& w = World::current();
    Scene* scene = parent ? parent->object().scene() : w.activeScene();
    SceneBuilder b(w, scene, t->path());
    Object* root = b.BuildTemplate(*t, parent);
    if (!root || !b.Finish()) {
        b.Discard();
        error = b.error();
        return nullptr;
    }
    return root;
}

Object* Instantiate(const Template* t, Transform* parent) {
    std::string err;
    Object* o = TryInstantiate(t, parent, err);
    if (!o) Log::Error(err);
    return o;
}

Object* Instantiate(const Template* t, vec3 position, quat rotation, Transform* parent) {
    // Placed before its callbacks run, so OnCreate already sees the final placement.
    if (!t) {
        Log::Error("Instantiate: no template");
        return nullptr;
    }
    World& w = World::current();
    Scene* scene = parent ? parent->object().scene() : w.activeScene();
    SceneBuilder b(w, scene, t->path());
    Object* root = b.BuildTemplate(*t, parent);
    if (root) root->transform().SetPositionAndRotation(position, rotation);
    if (!root || !b.Finish()) {
        b.Discard();
        Log::Error(b.error());
        return nullptr;
    }
    return root;
}

void AddContentRule(std::string name, ContentRule rule) {
    Rules()[std::move(name)] = std::move(rule);
}

std::vector<std::string> ValidateContent(World& world) {
    std::vector<std::string> errors;
    std::string err = LoadBuildList(world, "build.json");
    if (!err.empty()) errors.push_back(err);
    for (const std::string& path : world.buildList()) {
        Scene& s = world.CreateScene("validate");
        err = LoadSceneFile(world, s, path, true);
        if (!err.empty()) errors.push_back(err);
        world.UnloadSceneNow(s);
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Assets::root(), ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const std::string rel = fs::relative(it->path(), Assets::root()).generic_string();
        if (rel == "build.json" || rel.rfind("scenes/", 0) == 0) continue;
        json doc;
        if (!(err = ReadJsonFile(it->path().string(), doc)).empty()) {
            errors.push_back(err);
            continue;
        }
        if (!doc.is_object() || !doc.contains("type")) continue;  // not an asset (recipes inside others)
        std::string aerr;
        Asset* a = Assets::Load(rel, &aerr);
        if (!a) errors.push_back(aerr);
        // A template's entry is only read when copied: build one copy, check it, throw it away.
        if (auto* t = dynamic_cast<Template*>(a)) {
            Scene& s = world.CreateScene("validate");
            SceneBuilder b(world, &s, t->path());
            const bool ok = b.BuildTemplate(*t, nullptr) && b.Resolve();
            b.Discard();
            if (!ok) errors.push_back(b.error());
            world.UnloadSceneNow(s);
        }
    }
    for (auto& [name, rule] : Rules())
        rule(errors);
    return errors;
}

}  // namespace engine
