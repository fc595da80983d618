/*
 * Loads, unloads and lists the World's scenes. Requests made through Scenes are queued, and
 * RunSceneOps carries them out near the end of Step, once destroyed objects are flushed.
 * LoadSceneNow and UnloadSceneNow work at once while busy_ is 0; otherwise the load is refused and
 * the unload waits in deferredUnloads_. Both routes end in LoadScene and UnloadScene, and the
 * Scene itself is freed when UnloadScene returns.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

std::vector<Object*> Scene::roots() const {
    std::vector<Object*> out;
    if (!World::exists()) return out;
    for (Object* o : World::current().objects())
        if (o->IsAlive() && o->scene() == this && !o->transform().parent()) out.push_back(o);
    return out;
}

std::string World::LoadSceneNow(const std::string& path, int buildIndex, Scene** out) {
    if (busy_ > 0)
        return path +
               ": LoadSceneNow was called from a callback; use Scenes::Load or Scenes::LoadAdditiveAsync, "
               "which load at the end of the frame";
    std::string err = LoadScene(path, buildIndex, out);
    RunDeferredUnloads();
    return err;
}

void World::UnloadSceneNow(Scene& s) {
    if (busy_ == 0) {
        UnloadScene(s);
        RunDeferredUnloads();
        return;
    }
    if (std::find(deferredUnloads_.begin(), deferredUnloads_.end(), &s) != deferredUnloads_.end()) return;
    deferredUnloads_.push_back(&s);
    // Refs to the scene's objects test false from here on, though OnDestroy and the freeing wait
    // for RunDeferredUnloads.
    for (Object* o : objectList_)
        if (o->scene() == &s) MarkDestroyedRecursive(*o);
}

void World::RunDeferredUnloads() {
    // An unload's callbacks may ask for more: each request is one scene, so this ends.
    while (!deferredUnloads_.empty()) {
        Scene* s = deferredUnloads_.front();
        UnloadScene(*s);  // takes it off the list
    }
}

std::string World::LoadScene(const std::string& path, int buildIndex, Scene** out) {
    Busy busy(*this);
    if (!sceneLoader_) return path + ": no scene loader is installed (call InstallContent)";
    // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole path is used.
    // "content/Town.v2.json" becomes "Town.v2".
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    Scene& s = CreateScene(name, buildIndex);
    s.path_ = path;
    // CreateScene marks the scene loaded and may make it active. Both are undone while the loader
    // runs, so loadedScenes does not list a half-built scene.
    s.loaded_ = false;
    Scene* previousActive = activeScene_;
    if (activeScene_ == &s) activeScene_ = nullptr;
    std::string err = sceneLoader_(*this, s, path);
    if (!err.empty()) {
        UnloadScene(s);
        // previousActive was read after CreateScene, so it can be the failed scene itself, which
        // is gone by now.
        activeScene_ = previousActive == &s ? nullptr : previousActive;
        return err;
    }
    s.loaded_ = true;
    if (!activeScene_) activeScene_ = &s;
    for (auto& sys : systems_)
        sys->SceneLoaded(s);
    if (out) *out = &s;
    return {};
}

void World::UnloadScene(Scene& s) {
    Busy busy(*this);
    // RunSceneOps may unload a scene that also waits here; a leftover entry would point to freed
    // memory.
    std::erase(deferredUnloads_, &s);
    for (auto& sys : systems_)
        sys->SceneUnloading(s);
    // From the store, not the live list: a deferred unload's objects left that list when marked.
    std::vector<Object*> mine;
    for (auto& o : objectStore_)
        if (o->scene() == &s && !o->tornDown_) mine.push_back(o.get());
    // The whole scene is marked before the first TearDown, so an OnDestroy that reaches for a
    // neighbour finds its Ref already false.
    for (Object* o : mine)
        MarkDestroyedRecursive(*o);
    routines_->Purge();
    // TearDown takes children along, so tornDown_ keeps an object from a second pass. The pointers
    // in mine hold because the memory is freed only in FlushDestroyed.
    for (Object* o : mine)
        if (!o->tornDown_ && !o->transform().parent()) TearDown(*o);
    for (Object* o : mine)
        if (!o->tornDown_) TearDown(*o);  // children of roots in other scenes
    s.loaded_ = false;
    if (activeScene_ == &s) {
        activeScene_ = nullptr;
        for (auto& other : scenes_)
            if (other.get() != &s && other.get() != survivors_ && other->loaded_) {
                activeScene_ = other.get();
                break;
            }
    }
    componentsDirty_ = true;
    FlushDestroyed();
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& p) { return p.get() == &s; });
}

void World::RunSceneOps() {
    RunDeferredUnloads();
    // Requests made by callbacks during this pass go to the emptied sceneOps_ and wait for the
    // next call.
    std::vector<PendingSceneOp> ops = std::move(sceneOps_);
    sceneOps_.clear();
    for (auto& op : ops) {
        // An additive load finishes on a later frame than its request.
        if (op.kind == PendingSceneOp::Additive && op.requestFrame >= frame_) {
            // A request from frame 7 runs in frame 8 at the earliest.
            sceneOps_.push_back(op);
            continue;
        }
        if (op.kind == PendingSceneOp::Unload) {
            Scene* s = nullptr;
            for (auto& sc : scenes_)
                if (sc->buildIndex_ == op.buildIndex && sc->loaded_ && sc.get() != survivors_) s = sc.get();
            if (s)
                UnloadScene(*s);
            else
                op.op->error = "no loaded scene has build index " + std::to_string(op.buildIndex);
            op.op->isDone = true;
            continue;
        }
        if (op.buildIndex < 0 || op.buildIndex >= static_cast<int>(buildList_.size())) {
            op.op->error = "build index " + std::to_string(op.buildIndex) + " is not in the build list";
            ReportContentFault(op.op->error);
            op.op->isDone = true;
            continue;
        }
        // Taken before the load, so the new scene is not among those to unload. They go only after
        // it has loaded, which keeps them in place on failure.
        std::vector<Scene*> old = loadedScenes();
        Scene* loaded = nullptr;
        std::string err = LoadScene(buildList_[static_cast<size_t>(op.buildIndex)], op.buildIndex, &loaded);
        if (!err.empty()) {
            ReportContentFault(err);
            op.op->error = err;
        } else if (op.kind == PendingSceneOp::Replace) {
            for (Scene* s : old)
                UnloadScene(*s);
            // LoadScene keeps an active scene that was already set, and UnloadScene picks its own
            // successor, so the choice is settled here.
            activeScene_ = loaded;
        }
        op.op->isDone = true;
        RunDeferredUnloads();
    }
}

// ---- the facade

namespace {
// QueueSceneOp casts kind to PendingSceneOp::Kind, so the facade's 0, 1 and 2 must match that
// enum.
std::shared_ptr<AsyncOperation> Queue(int kind, int buildIndex);
}

std::shared_ptr<AsyncOperation> Scenes::Load(int buildIndex) {
    return Queue(0, buildIndex);
}
std::shared_ptr<AsyncOperation> Scenes::LoadAdditiveAsync(int buildIndex) {
    return Queue(1, buildIndex);
}
std::shared_ptr<AsyncOperation> Scenes::UnloadAsync(int buildIndex) {
    return Queue(2, buildIndex);
}

Scene* Scenes::ByBuildIndex(int buildIndex) {
    for (Scene* s : World::current().loadedScenes())
        if (s->buildIndex() == buildIndex) return s;
    return nullptr;
}

Scene* Scenes::active() {
    return World::current().activeScene();
}

void Scenes::SetActive(Scene* scene) {
    if (scene && scene->isLoaded()) World::current().SetActiveScene(scene);
}

std::vector<Scene*> Scenes::loaded() {
    return World::current().loadedScenes();
}

int Scenes::buildCount() {
    return static_cast<int>(World::current().buildList().size());
}

namespace {
std::shared_ptr<AsyncOperation> Queue(int kind, int buildIndex) {
    World& w = World::current();
    // The queue and the caller share the operation, so it can still be completed after the caller
    // drops it.
    auto op = std::make_shared<AsyncOperation>();
    w.QueueSceneOp(kind, buildIndex, op);
    return op;
}
}  // namespace

void World::QueueSceneOp(int kind, int buildIndex, std::shared_ptr<AsyncOperation> op) {
    sceneOps_.push_back({static_cast<PendingSceneOp::Kind>(kind), buildIndex, frame_, std::move(op)});
}

}  // namespace engine
