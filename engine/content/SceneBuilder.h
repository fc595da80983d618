#pragma once
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/LoadContext.h"

namespace engine {

class World;
class Scene;
class Object;
class Transform;

/// Builds objects from scene and template entries. Objects are created in "loading" state (no
/// callbacks), fields are read, references resolved, and only then does Finish() hand the batch
/// to the world, which runs OnCreate/OnEnable in creation order. On any error nothing of the
/// batch survives and no callback has run.
///
/// Entry: {"id", "name", "tag", "active", "transform": {"position", "rotation" (Euler degrees),
/// "scale"}, "components": [{"type", "enabled", "fields": {...}}], "children": [...]}, or a
/// template instance: {"template": path, "id", "name", "tag", "active", "transform",
/// "overrides": {"<id in the template, or root>": {"active", "name", "tag", "transform",
/// "<ComponentType>": {fields}}}, "children": [...]}. Ids of a template's objects are reachable
/// from the placing file as "<instance id>/<id>".
/// Told what builds make, for a tool that builds live content again when its files change (the
/// content watcher); the game never installs one, so builds keep nothing for it otherwise.
class BuildObserver {
  public:
    virtual ~BuildObserver() = default;
    /// A copy of a template the build placed directly: `entry` is the placing entry of the file
    /// (null for a copy made at run time from `placed`); templatesUsed lists every template the
    /// copy used, nested ones included.
    struct Instance {
        Object* root = nullptr;
        const Template* placed = nullptr;
        const json* entry = nullptr;
        std::string entryPath;
        std::vector<std::string> templatesUsed;
    };
    struct Build {
        std::string file;
        Scene* scene = nullptr;
        bool sceneFile = false;  // a scene's objects, else a template copied at run time
        std::vector<Instance> instances;
        /// Each object the file's own entries made, by the entry's JSON path.
        std::vector<std::pair<std::string, Object*>> entries;
        /// The file's ids as its references resolved (a scene's "<instance id>/<id>" included).
        const std::unordered_map<std::string, Object*>* ids = nullptr;
    };
    /// A build finished: references resolved, no callback run yet.
    virtual void Built(const Build& build) = 0;
};

class SceneBuilder {
  public:
    /// The observer every later build reports to (null: none). Not owned.
    static void SetObserver(BuildObserver* observer);
    static BuildObserver* observer();

    SceneBuilder(World& world, Scene* scene, std::string file);

    /// Builds every entry of a scene document ({"objects": [...]}).
    bool BuildScene(const json& doc);
    /// Builds one instance of a template under parent.
    Object* BuildTemplate(const Template& t, Transform* parent);
    /// Builds one entry of this builder's file again under parent (a template instance placed by
    /// a scene), its references resolving against `fileIds` (the file's other objects, as they
    /// stand) as well as its own. jsonPath names the entry in error messages.
    Object* BuildEntryAgain(const json& entry, const std::string& jsonPath, Transform* parent,
                            const std::unordered_map<std::string, Object*>& fileIds);
    /// Resolves references and runs the batch's callbacks; false on error.
    bool Finish();
    /// Resolves references only (validation); false on error. Discard the batch afterwards.
    bool Resolve();
    /// Discards the batch without callbacks (on error, or after validation).
    void Discard();

    const std::string& error() const { return error_; }
    const std::vector<Object*>& batch() const { return batch_; }

  private:
    using Ids = std::unordered_map<std::string, Object*>;
    Object* BuildEntry(const json& e, const std::string& path, Transform* parent, LoadContext& ctx);
    Object* BuildObject(const json& e, const std::string& path, Transform* parent, LoadContext& ctx);
    bool BuildChildren(const json& e, const std::string& path, Object& parent, LoadContext& ctx);
    Object* BuildInstance(const json& e, const std::string& path, Transform* parent, LoadContext& ctx);
    bool ApplyHeader(Object& o, const json& e, const std::string& path, LoadContext& ctx, bool instance);
    bool ApplyTransform(Object& o, const json& t, const std::string& path, LoadContext& ctx);
    bool ApplyOverrides(Object& root, Ids& inner, const json& ov, const std::string& path, LoadContext& ctx);
    bool Fail(const LoadContext& ctx, const std::string& path, const std::string& msg);

    /// Objects inside one another, templates included: deeper trees are refused before the build's
    /// recursion could exhaust the stack.
    static constexpr int kMaxObjectDepth = 100;

    World& world_;
    Scene* scene_;
    /// A template being copied, and where it was placed from (the file and the JSON path of the
    /// instance entry; empty for the template built on its own): the cycle guard.
    struct Expansion {
        std::string path;
        std::string fromFile;
        std::string fromPath;
    };
    std::vector<Expansion> expanding_;  // outermost first
    bool ReportCycle(size_t first, const std::string& fromFile, const std::string& fromPath);
    int depth_ = 0;
    LoadContext root_;
    std::list<Ids> scopes_;  // stable addresses: deferred references point into them
    std::vector<std::function<std::string()>> deferred_;
    std::vector<Object*> batch_;
    std::string error_;
    // For the observer: the instances placed at the top of the build (and the templates each
    // used), and the objects the file's own entries made.
    std::vector<BuildObserver::Instance> placed_;
    std::vector<std::pair<std::string, Object*>> entries_;
    bool sceneFile_ = false;
    void Report();
};

}  // namespace engine
