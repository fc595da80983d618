/*
 * Turns JSON files under the content root into live scenes and template copies, and checks that
 * content without running its callbacks. Each load goes through a SceneBuilder: a build step makes
 * the objects, then Finish completes them, or CheckBuilt resolves their references, runs the
 * built-object rules and discards them. ValidateContent drives the checking path over the build
 * list and the asset files, gathering one list of error lines. The rules live in two process-wide
 * tables, so they must be added before ValidateContent runs to take part. Loaders report by
 * returned string, where empty means success.
 */
#include "engine/content/Content.h"

#include <filesystem>
#include <map>

#include "engine/content/JsonLimits.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Function-local static, built on first use, so a rule can be added from another file's static
// initialiser whatever the order. Being a map, it also makes the rules run in name order.
std::map<std::string, ContentRule>& Rules() {
    static std::map<std::string, ContentRule> rules;
    return rules;
}

std::map<std::string, BuiltObjectsRule>& BuiltRules() {
    static std::map<std::string, BuiltObjectsRule> rules;
    return rules;
}

// Resolves the builder's references, runs the built-object rules, then throws the batch away.
void CheckBuilt(SceneBuilder& b, std::vector<std::string>& errors) {
    // The rules run only after Resolve succeeds, so they need not cope with half-resolved
    // references; a failed Resolve adds its single error instead. Discard comes last because the
    // rules read the batch.
    if (b.Resolve())
        for (auto& [name, rule] : BuiltRules())
            rule(b.batch(), errors);
    else
        errors.push_back(b.error());
    b.Discard();
}

// Returns the first error; when validating, the others go to ruleErrors. With three rule errors,
// errors[0] is returned and the other two are appended. The caller has to add the returned line
// itself.
std::string LoadSceneFile(World& world, Scene& scene, const std::string& path, bool validateOnly,
                          std::vector<std::string>* ruleErrors = nullptr) {
    json doc;
    std::string err = ReadJsonFile(Assets::FullPath(path), doc);
    if (!err.empty()) return err;
    SceneBuilder b(world, &scene, path);
    // The error is read after Discard, here and in the instantiate functions, so Discard must
    // leave the error text in place.
    if (!b.BuildScene(doc)) {
        b.Discard();
        return b.error();
    }
    if (validateOnly) {
        // Resolve references, then throw the batch away before any callback runs.
        std::vector<std::string> errors;
        CheckBuilt(b, errors);
        if (ruleErrors)
            for (size_t i = 1; i < errors.size(); ++i)
                ruleErrors->push_back(errors[i]);
        return errors.empty() ? std::string() : errors[0];
    }
    return b.Finish() ? std::string() : b.error();
}

// A broken file is met from every scene and template that uses it, each time with the same line
// nested in its own: keep the line once, and drop the lines that only repeat it inside another.
std::vector<std::string> OneLinePerFault(const std::vector<std::string>& errors) {
    std::vector<std::string> out;
    for (size_t i = 0; i < errors.size(); ++i) {
        bool repeat = false;
        // Compares with the whole input rather than with out, so a nesting line is dropped even
        // when it comes before the short one. Given "s: a: x", "a: x", "a: x", the first contains
        // the second and goes, the second stays, and the third goes as a later equal.
        for (size_t j = 0; j < errors.size() && !repeat; ++j) {
            // An empty string is found inside every string, so without this skip one empty entry
            // would drop all the others.
            if (i == j || errors[j].empty()) continue;
            const bool same = errors[j] == errors[i];
            repeat = same ? j < i : errors[i].find(errors[j]) != std::string::npos;
        }
        if (!repeat) out.push_back(errors[i]);
    }
    return out;
}

}  // namespace

void InstallContent(World& world) {
    world.SetSceneLoader(
        [](World& w, Scene& s, const std::string& path) { return LoadSceneFile(w, s, path, false); });
}

// Paths are gathered locally and handed over only once each entry has passed, so a bad file leaves
// the world's earlier build list as it was.
std::string LoadBuildList(World& world, const std::string& path) {
    json doc;
    std::string err = ReadJsonFile(Assets::FullPath(path), doc);
    if (!err.empty()) return err;
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return path + ": /scenes: expected an array of scene paths";
    if (std::string bad = CheckKeys(doc, {"scenes"}, "", "the build list"); !bad.empty())
        return path + ": " + bad;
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
    // A parent decides the scene, so a copy is not built in one scene while hanging under an
    // object of another.
    Scene* scene = parent ? parent->object().scene() : w.activeScene();
    SceneBuilder b(w, scene, t->path());
    Object* root = b.BuildTemplate(*t, parent);
    // Finish is skipped when there is no root. Either failure discards the batch, so the caller
    // gets a whole copy or null.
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
    if (!o) World::current().ReportContentFault(err);
    return o;
}

// Repeats the steps of TryInstantiate instead of calling it, because the placement has to go
// between BuildTemplate and Finish.
Object* Instantiate(const Template* t, vec3 position, quat rotation, Transform* parent) {
    // Placed before its callbacks run, so OnCreate already sees the final placement.
    if (!t) {
        World::current().ReportContentFault("Instantiate: no template");
        return nullptr;
    }
    World& w = World::current();
    Scene* scene = parent ? parent->object().scene() : w.activeScene();
    SceneBuilder b(w, scene, t->path());
    Object* root = b.BuildTemplate(*t, parent);
    if (root) root->transform().SetPositionAndRotation(position, rotation);
    if (!root || !b.Finish()) {
        b.Discard();
        w.ReportContentFault(b.error());
        return nullptr;
    }
    return root;
}

// Adding a rule under a name already in use replaces the earlier one.
void AddContentRule(std::string name, ContentRule rule) {
    Rules()[std::move(name)] = std::move(rule);
}

void AddBuiltObjectsRule(std::string name, BuiltObjectsRule rule) {
    BuiltRules()[std::move(name)] = std::move(rule);
}

std::vector<std::string> ValidateContent(World& world) {
    std::vector<std::string> errors;
    std::string err = LoadBuildList(world, "build.json");
    if (!err.empty()) errors.push_back(err);
    // After a failed load this goes over the list the world already had, which may be empty.
    for (const std::string& path : world.buildList()) {
        Scene& s = world.CreateScene("validate");
        std::vector<std::string> more;
        err = LoadSceneFile(world, s, path, true, &more);
        if (!err.empty()) errors.push_back(err);
        errors.insert(errors.end(), more.begin(), more.end());
        // Each file gets its own scratch scene, unloaded before the next, so objects of one file
        // are not around while another is checked.
        world.UnloadSceneNow(s);
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Assets::root(), ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        const std::string rel = fs::relative(it->path(), Assets::root()).generic_string();
        // Scene files are checked through the build list above. The generic path uses forward
        // slashes on every platform, which this prefix test needs.
        if (rel == "build.json" || rel.rfind("scenes/", 0) == 0) continue;
        json doc;
        if (!(err = ReadJsonFile(it->path().string(), doc)).empty()) {
            // Named by its content path, as the same fault met through a reference is.
            const std::string full = it->path().string();
            // With "/root/props/a.json: bad" and rel "props/a.json", the line becomes
            // "props/a.json: bad". OneLinePerFault can then find it inside longer lines that name
            // the same file.
            errors.push_back(err.rfind(full, 0) == 0 ? rel + err.substr(full.size()) : err);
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
            if (b.BuildTemplate(*t, nullptr)) {
                CheckBuilt(b, errors);
            } else {
                b.Discard();
                errors.push_back(b.error());
            }
            world.UnloadSceneNow(s);
        }
    }
    // These run even when earlier steps found errors, so a rule cannot assume that the content
    // loaded.
    for (auto& [name, rule] : Rules())
        rule(errors);
    return OneLinePerFault(errors);
}

}  // namespace engine
