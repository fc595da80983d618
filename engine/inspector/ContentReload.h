#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/SceneBuilder.h"
#include "engine/core/Ref.h"

namespace engine {

class World;
class Scene;
class Object;
class Template;

/// Puts changed content files into the running game the way the loader would have built them, in
/// place, so whatever holds them keeps holding them:
/// - a template's live copies (placed by a scene, with their overrides, or made at run time) are
///   built again from the new template where they stand; every Ref to the old objects and
///   components finds the new ones (Entity::TakePlaceOf);
/// - a data asset takes its new authored values (the game keeps its live progress around it:
///   Hooks::beforeData / afterData);
/// - materials, animation clips and controllers change in place (animators using them start over);
/// - a loaded scene whose file changed is restarted the game's way (Hooks::restartScene), or else
///   takes the changed values of the objects it placed, when the file's objects are the same ones.
/// A change that cannot be built leaves everything as it was and says why, in the loader's words.
///
/// It watches every build from its construction (it is the SceneBuilder's observer) to know what
/// was built from what. Apply outside the world's callbacks (before a frame).
class ContentReload final : public BuildObserver {
  public:
    struct Line {
        std::string text;
        bool error = false;
    };
    struct Hooks {
        /// Around data assets taking new authored values.
        std::function<void()> beforeData, afterData;
        /// Restarts a loaded scene whose file changed, or which must start again for a change
        /// (see restartFor), and says how it went; false when it is not a scene the game restarts.
        std::function<bool(Scene&, Line& line)> restartScene;
        /// True for an object whose scene restarts instead of the object being built again or its
        /// animator starting over (the player's rig, whose run the level restart winds on).
        std::function<bool(const Object&)> restartFor;
        /// True for a copy whose part in the run is over (a dead enemy): it stays as it lies rather
        /// than standing up again as built.
        std::function<bool(const Object&)> keepAsIs;
        /// Run-time state the game gave a copy that its new build keeps (whether an enemy's wave is
        /// armed); called before the new copy starts.
        std::function<void(const Object& old, Object& fresh)> carryOver;
    };
    explicit ContentReload(World& world);
    ~ContentReload() override;
    ContentReload(const ContentReload&) = delete;
    ContentReload& operator=(const ContentReload&) = delete;

    void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    /// Applies changed files (paths under the content root); one line for each thing it did or
    /// could not do.
    std::vector<Line> Apply(const std::vector<std::string>& changed);

    /// The live copies of a template it knows of (tests, the inspector).
    size_t InstanceCount(const std::string& templatePath) const;

    void Built(const Build& build) override;

  private:
    struct Placed {
        Ref<Object> root;
        std::string templatePath;
        std::string file;
        bool fromScene = false;  // placed by the file's entry (kept in `entry`), else a run-time copy
        json entry;
        std::string entryPath;
        std::set<std::string> used;
    };
    struct SceneFile {
        json doc;
        std::unordered_map<std::string, Ref<Object>> ids;
        std::map<std::string, Ref<Object>> entries;  // by the entry's JSON path
    };
    std::string ReloadData(const std::string& path, Asset& live);
    std::string ReloadInPlace(const std::string& path, Asset& live, std::set<Scene*>& restart, int& rebound);
    std::string ReloadTemplate(const std::string& path, Template& live, std::set<Scene*>& restart,
                               int& rebuilt);
    std::string Rebuild(std::vector<Placed*> records, int& rebuilt);
    std::string PatchScene(const std::string& path, Scene& scene, std::vector<Line>& out);
    std::unordered_map<std::string, Object*> IdsWithout(const std::string& file, const Object& leaving) const;
    void Prune();

    World& world_;
    Hooks hooks_;
    std::vector<Placed> placed_;
    std::map<std::string, SceneFile> scenes_;
    Placed* rebuilding_ = nullptr;  // the record a rebuild's build report replaces
    BuildObserver* previous_ = nullptr;
};

}  // namespace engine
