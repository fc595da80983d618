#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

class KeyValueStore;
class RoutineScheduler;

/// An engine service with a slot in the frame. Phases run in the order listed.
class System {
  public:
    virtual ~System() = default;
    /// Input edges for the new frame.
    virtual void BeginFrame() {}
    /// One physics step of dt game seconds, after every OnFixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    /// After the step: deliver what the step collected (trigger contacts).
    virtual void AfterFixedStep() {}
    /// State machines, clip sampling, animation events, look-at passes.
    virtual void Animate() {}
    virtual void Navigate() {}
    virtual void Layout() {}
    virtual void Render() {}
    virtual void Audio() {}
    /// Last: what follows the frame's cost (the web build's quality governor).
    virtual void Adapt() {}
    /// A scene has finished loading (its objects exist and OnCreate/OnEnable have run).
    virtual void SceneLoaded(Scene& /*scene*/) {}
    /// A scene's objects are about to be torn down.
    virtual void SceneUnloading(Scene& /*scene*/) {}
};

/// Loads a scene file into a scene; installed by the content module.
using SceneLoader = std::function<std::string(World&, Scene&, const std::string& path)>;

/// Owns every object, the scenes, time, the random source, the routines and the engine systems.
/// One frame, in order: input edges; pending OnStarts; physics steps owed by the scaled clock (each:
/// OnFixedUpdate, physics step, trigger contacts, routines waiting for the next physics step; at
/// most 8 a frame); OnStarts of components created during the steps; OnUpdate; routines whose wait is over;
/// animation; navigation; OnLateUpdate; due delayed destroys and teardown of destroyed objects; scene
/// operations; UI layout; render; audio; adapting to the frame's cost. A component gets no per-frame callback
/// (physics step, update, late update) before its OnStart.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world the static facades (Time, Scenes, Random, FindWithTag) talk to: the newest one.
    static World& current();
    static bool exists();

    /// Runs one frame that advances real time by unscaledDt seconds.
    void Step(float unscaledDt);
    /// Runs n frames of a fixed step (headless).
    void Run(int frames, float unscaledDt = 1.0f / 60.0f);

    template <class T>
    T& AddSystem(std::unique_ptr<T> s) {
        T& ref = *s;
        systemsByType_[std::type_index(typeid(T))] = s.get();
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // ---- scenes
    void SetBuildList(std::vector<std::string> scenePaths) { buildList_ = std::move(scenePaths); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    /// Loads a scene file at once (tests, tools, the start-up scene); returns an error text, empty
    /// on success. Refused with an error while the world runs callbacks (a frame, a load, a
    /// teardown): objects are freed in a load's failure path, under the feet of the walk. Use
    /// Scenes::Load or Scenes::LoadAdditiveAsync there, which load at the frame's safe point.
    std::string LoadSceneNow(const std::string& path, int buildIndex = -1, Scene** out = nullptr);
    /// A fresh empty scene, made active when none is (tests and run-time objects).
    Scene& CreateScene(std::string name, int buildIndex = -1);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* s) { activeScene_ = s; }
    /// Scene for objects that survive scene changes.
    Scene& survivorScene() { return *survivors_; }
    std::vector<Scene*> loadedScenes() const;
    /// Unloads a scene: its objects are torn down (OnDisable, OnDestroy) and freed. Called while the
    /// world runs callbacks, the scene's objects are marked destroyed at once (their Refs test
    /// false, they get no further callbacks, their routines end) and the teardown waits for the
    /// frame's safe point (after the destroy flush), so no walk meets a freed object.
    void UnloadSceneNow(Scene& s);
    /// Tears down at once what Destroy has marked (OnDisable, OnDestroy, freed), between frames: a
    /// tool that replaces live content wants the old gone before the new starts. During a frame it
    /// does nothing: the frame's own flush comes after the walks.
    void FlushDestroysNow();
    /// kind: 0 replace, 1 additive, 2 unload (see Scenes).
    void QueueSceneOp(int kind, int buildIndex, std::shared_ptr<AsyncOperation> op);

    // ---- objects
    /// A new object in `scene` (or the active scene). Loading objects get no callbacks until
    /// FinishLoad; others are live at once.
    Object& NewObject(std::string name, Scene* scene = nullptr, bool loading = false);
    /// Ends a load batch: the batch's objects get OnCreate/OnEnable in creation order.
    void FinishLoad(const std::vector<Object*>& batch);
    const std::vector<Object*>& objects() const { return objectList_; }
    size_t objectCount() const { return objectList_.size(); }
    /// The live components of type T in creation order (those whose class joins the list in
    /// OnLiveChanged); what systems walk instead of every object.
    template <class T>
    ComponentList<T>& Live() {
        std::unique_ptr<ComponentListBase>& slot = live_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<ComponentList<T>>();
        return static_cast<ComponentList<T>&>(*slot);
    }

    // ---- content found broken during play
    /// Reports broken content met while playing (a scene that would not load, a template copy that
    /// failed, an event no component answers): logs it as an error and keeps the first. The loop
    /// drivers end a headless run with it and a non-zero exit, and the window shows it on an error
    /// screen, so broken content never leaves a silent soft lock.
    void ReportContentFault(const std::string& error);
    /// The first fault reported, empty when none.
    const std::string& contentFault() const { return contentFault_; }

    // ---- services
    KeyValueStore* store() const { return store_; }
    void SetStore(KeyValueStore* s) { store_ = s; }
    RoutineScheduler& routines() { return *routines_; }
    long frameCount() const { return frame_; }
    /// True while a physics step's phase runs (Time::delta is the fixed step then).
    bool inFixedPhase() const { return inFixed_; }

    // ---- where a frame's time goes (tools; off by default)
    /// The frame's phases as a profile groups them: every component callback counts as scripts,
    /// physics steps include their OnFixedUpdate.
    enum class Phase {
        Input,
        Physics,
        Scripts,
        Animation,
        Navigation,
        Destroy,
        Scenes,
        Layout,
        Render,
        Audio,
        Count
    };
    static constexpr size_t kPhaseCount = static_cast<size_t>(Phase::Count);
    static const char* PhaseName(Phase p);
    /// Measures every frame's phases in real seconds (the inspector shows them). It reads a clock and
    /// changes nothing else, so a run plays the same with it on.
    void SetPhaseTiming(bool on) { phaseTiming_ = on; }
    /// The last frame's real seconds by phase; zeros while timing is off.
    const std::array<double, kPhaseCount>& phaseSeconds() const { return phaseSeconds_; }

    // ---- time state (read through Time)
    float timeScale = 1.0f;
    float delta = 0, unscaledDelta = 0, now = 0, realNow = 0;
    static constexpr float kFixedDelta = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    // ---- lifecycle (used by Object, Component and the content loader)
    void Refresh(Component& c);
    void RefreshSubtree(Object& o);
    void RegisterComponent(Component& c);
    void DestroyObject(Object& o, float delay);
    void DestroyComponent(Component& c);
    uint64_t NextOrder() { return ++order_; }

  private:
    struct ScheduledDestroy {
        Ref<Object> target;
        float at;
    };
    struct PendingSceneOp {
        enum Kind { Replace, Additive, Unload } kind;
        int buildIndex;
        long requestFrame;
        std::shared_ptr<AsyncOperation> op;
    };
    friend class Scenes;
    friend class Object;
    void FixedPhase();
    void RunStarts();
    template <class F>
    void ForEachLive(detail::Callback callback, F&& f);
    void FlushDestroyed();
    void TearDown(Object& o);
    void RunSceneOps();
    void RefreshSettle(Component& c, Object& o);
    static constexpr int kMaxRefreshDepth = 8;
    std::string LoadScene(const std::string& path, int buildIndex, Scene** out);
    void UnloadScene(Scene& s);
    void RunDeferredUnloads();
    /// Counts the callback walks in progress: while nonzero nothing may be freed.
    struct Busy {
        explicit Busy(World& w) : w_(w) { ++w_.busy_; }
        ~Busy() { --w_.busy_; }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        World& w_;
    };
    void MarkDestroyedRecursive(Object& o);
    void UpdateActiveInHierarchy(Object& o, bool parentActive, std::vector<Object*>& changed);
    void SetLive(Component& c, bool live);

    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemsByType_;
    std::unordered_map<std::type_index, std::unique_ptr<ComponentListBase>> live_;
    std::vector<std::unique_ptr<Object>> objectStore_;
    std::vector<Object*> objectList_;
    std::vector<Component*> components_;  // creation order
    uint64_t componentsVersion_ = 0;      // changes whenever components_ does
    struct CallbackList {
        uint64_t version = ~0ull;
        std::vector<Component*> items;  // components_ whose class overrides the callback
    };
    CallbackList byCallback_[3];
    std::vector<Component*> startQueue_;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<ScheduledDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<PendingSceneOp> sceneOps_;
    std::vector<Scene*> deferredUnloads_;
    std::string contentFault_;
    int busy_ = 0;
    std::vector<std::string> buildList_;
    SceneLoader sceneLoader_;
    Scene* activeScene_ = nullptr;
    Scene* survivors_ = nullptr;
    std::unique_ptr<RoutineScheduler> routines_;
    KeyValueStore* store_ = nullptr;
    uint64_t order_ = 0;
    uint64_t sceneIds_ = 0;
    long frame_ = 0;
    float fixedAccumulator_ = 0;
    bool inFixed_ = false;
    bool componentsDirty_ = false;
    bool phaseTiming_ = false;
    std::array<double, kPhaseCount> phaseSeconds_{};
};

/// Puts a component in (or takes it out of) its world's live list of its own type; what an engine
/// component's OnLiveChanged calls.
template <class T>
void TrackLive(T& c, bool live) {
    c.object().world().template Live<T>().Set(c, live);
}

/// The first component of type T on an object that is alive and active in the hierarchy, in
/// creation order; null when none. Walks every object of the current world.
template <class T>
T* FindObjectOfType() {
    for (Object* o : World::current().objects())
        if (o->IsAlive() && o->activeInHierarchy())
            if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
