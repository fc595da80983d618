#include "engine/content/Content.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "engine/content/JsonLimits.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/FileIo.h"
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

namespace fs = std::filesystem;

// Names an error by the file's content path, as the same fault met through a reference is.
std::string ByContentPath(std::string err, const fs::path& full, const std::string& rel) {
    const std::string f = full.string();
    return err.rfind(f, 0) == 0 ? rel + err.substr(f.size()) : err;
}

// Walks every entry under the content root, each folder in name order. What cannot be walked into
// or is no regular file is an error naming its content path, and the walk goes on: a bad entry never
// ends it early, so nothing beyond it goes unchecked.
class ContentWalk {
  public:
    using Visit = std::function<void(const std::string& rel, const fs::path& full)>;
    ContentWalk(fs::path root, std::vector<std::string>& errors, Visit visit)
        : root_(std::move(root)), errors_(errors), visit_(std::move(visit)) {}

    void Run() {
        std::error_code ec;
        const fs::path top = fs::canonical(root_, ec);
        if (ec) {
            errors_.push_back(root_.string() + ": cannot read the content folder: " + ec.message());
            return;
        }
        Folder(root_, top);
    }

  private:
    std::string Rel(const fs::path& p) const { return p.lexically_relative(root_).generic_string(); }

    void Folder(const fs::path& dir, const fs::path& real) {
        open_.push_back(real);
        std::error_code ec;
        std::vector<fs::path> entries;
        fs::directory_iterator it(dir, ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec))
            entries.push_back(it->path());
        if (ec)
            errors_.push_back((dir == root_ ? "." : Rel(dir)) + "/: cannot read the folder: " + ec.message());
        std::sort(entries.begin(), entries.end());
        for (const fs::path& e : entries)
            Entry(e);
        open_.pop_back();
    }

    void Entry(const fs::path& p) {
        const std::string rel = Rel(p);
        std::error_code ec;
        const fs::file_status link = fs::symlink_status(p, ec);
        const fs::file_status st = ec ? link : fs::status(p, ec);  // through a link to what it names
        if (ec) {
            if (ec == std::errc::too_many_symbolic_link_levels)
                errors_.push_back(rel + ": a symbolic-link loop");
            else if (fs::is_symlink(link) && ec == std::errc::no_such_file_or_directory)
                errors_.push_back(rel + ": a symbolic link to nothing");
            else
                errors_.push_back(rel + ": cannot read: " + ec.message());
            return;
        }
        if (fs::is_directory(st)) {
            const fs::path real = fs::canonical(p, ec);
            if (ec) {
                errors_.push_back(rel + "/: cannot read the folder: " + ec.message());
            } else if (std::find(open_.begin(), open_.end(), real) != open_.end()) {
                errors_.push_back(rel + ": a symbolic-link loop (it leads back to a folder that holds it)");
            } else {
                Folder(p, real);
            }
        } else if (fs::is_regular_file(st)) {
            visit_(rel, p);
        } else {
            // Opened without blocking, it says what is there (a FIFO, a device, a socket).
            File f = File::Open(p.string(), FileMode::Read);
            errors_.push_back(f ? rel + ": is not a regular file" : ByContentPath(f.error(), p, rel));
        }
    }

    fs::path root_;
    std::vector<std::string>& errors_;
    Visit visit_;
    std::vector<fs::path> open_;  // the real folders being walked, outermost first
};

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
    for (const std::string& path : world.buildList()) {
        Scene& s = world.CreateScene("validate");
        std::vector<std::string> more;
        err = LoadSceneFile(world, s, path, true, &more);
        if (!err.empty()) errors.push_back(err);
        errors.insert(errors.end(), more.begin(), more.end());
        world.UnloadSceneNow(s);
    }
    const std::set<std::string> built(world.buildList().begin(), world.buildList().end());
    ContentWalk(Assets::root(), errors, [&](const std::string& rel, const fs::path& full) {
        if (rel == "build.json" || built.count(rel)) return;  // checked above
        if (full.extension() != ".json") {
            // Every other file is opened as the game would open it: by its loader when it has one.
            std::string aerr;
            if (Assets::HasLoaderFor(rel)) {
                if (!Assets::Load(rel, &aerr)) errors.push_back(aerr);
            } else if (File f = File::Open(full.string(), FileMode::Read); !f) {
                errors.push_back(ByContentPath(f.error(), full, rel));  // data a component reads itself
            }
            return;
        }
        json doc;
        if (std::string jerr = ReadJsonFile(full.string(), doc); !jerr.empty()) {
            errors.push_back(ByContentPath(jerr, full, rel));
            return;
        }
        if (!doc.is_object() || !doc.contains("type")) return;  // not an asset (recipes inside others)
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
    }).Run();
    for (auto& [name, rule] : Rules())
        rule(errors);
    return OneLinePerFault(errors);
}

}  // namespace engine
