#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

/// A loaded scene: a label on the objects it owns. The World owns the objects.
class Scene {
  public:
    int buildIndex() const { return buildIndex_; }
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    /// Root objects of this scene, in creation order (alive ones only).
    std::vector<Object*> roots() const;

  private:
    friend class World;
    int buildIndex_ = -1;
    std::string path_;
    std::string name_;
    bool loaded_ = false;
    uint64_t id_ = 0;
};

/// A background scene operation; isDone turns true on a later frame than the request.
struct AsyncOperation {
    bool isDone = false;
    /// Set when the operation failed (bad content, unknown build index); isDone is true then too.
    std::string error;
};

/// Scene management over the build list (content/build.json).
class Scenes {
  public:
    /// Replaces every scene but the surviving objects with the scene of this build index,
    /// at the end of this frame. A scene that fails to load leaves the current ones in place.
    static std::shared_ptr<AsyncOperation> Load(int buildIndex);
    /// Loads the scene beside the others, in the background.
    static std::shared_ptr<AsyncOperation> LoadAdditiveAsync(int buildIndex);
    /// Unloads a loaded scene in the background; its objects' Refs test false from then on.
    static std::shared_ptr<AsyncOperation> UnloadAsync(int buildIndex);
    static Scene* ByBuildIndex(int buildIndex);
    static Scene* active();
    /// Objects created at run time join the active scene.
    static void SetActive(Scene* scene);
    static std::vector<Scene*> loaded();
    static int buildCount();
};

}  // namespace engine
