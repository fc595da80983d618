#pragma once
// A component that writes every callback it gets into one shared journal, so a test states the
// whole expected order as one list.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine::testing {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

inline void Note(std::string line) {
    Journal().push_back(std::move(line));
}

/// Returns the journal and clears it.
inline std::vector<std::string> TakeJournal() {
    std::vector<std::string> out = std::move(Journal());
    Journal().clear();
    return out;
}

class Recorder : public Component {
  public:
    std::string label;        // defaults to the object's name
    bool frameCalls = false;  // also journal OnUpdate, OnLateUpdate and OnFixedUpdate
    Ref<Object> buddy;
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    // Hooks run after the journal line, for components that change the world mid-walk.
    std::function<void(Recorder&)> onCreate, onStart, onFixedUpdate, onUpdate, onDisable, onDestroy;

    static void Describe(Fields<Recorder>& f) {
        f.Field("label", &Recorder::label);
        f.Field("frameCalls", &Recorder::frameCalls);
        f.Field("buddy", &Recorder::buddy);
    }

    std::string Name() const { return label.empty() ? object().name() : label; }
    void OnCreate() override {
        Note(Name() + ".Create");
        if (onCreate) onCreate(*this);
    }
    void OnEnable() override { Note(Name() + ".Enable"); }
    void OnDisable() override {
        Note(Name() + ".Disable");
        if (onDisable) onDisable(*this);
    }
    void OnStart() override {
        Note(Name() + ".Start");
        if (onStart) onStart(*this);
    }
    void OnUpdate() override {
        ++updates;
        if (frameCalls) Note(Name() + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnLateUpdate() override {
        ++lateUpdates;
        if (frameCalls) Note(Name() + ".LateUpdate");
    }
    void OnFixedUpdate() override {
        ++fixedUpdates;
        if (frameCalls) Note(Name() + ".Fixed");
        if (onFixedUpdate) onFixedUpdate(*this);
    }
    void OnDestroy() override {
        Note(Name() + ".Destroy");
        if (onDestroy) onDestroy(*this);
    }
};

/// An engine system that journals each of its phases, so the systems' slots in the frame stand in
/// the same list as the components' callbacks. A new phase of System gets its line here.
class JournalSystem : public System {
  public:
    explicit JournalSystem(std::string name) : name_(std::move(name)) {}
    void BeginFrame() override { Note(name_ + ".BeginFrame"); }
    void FixedStep(float) override { Note(name_ + ".FixedStep"); }
    void AfterFixedStep() override { Note(name_ + ".AfterFixedStep"); }
    void Animate() override { Note(name_ + ".Animate"); }
    void Navigate() override { Note(name_ + ".Navigate"); }
    void Layout() override { Note(name_ + ".Layout"); }
    void Render() override { Note(name_ + ".Render"); }
    void Audio() override { Note(name_ + ".Audio"); }
    void Adapt() override { Note(name_ + ".Adapt"); }
    void SceneLoaded(Scene& s) override { Note(name_ + ".SceneLoaded " + s.name()); }
    void SceneUnloading(Scene& s) override { Note(name_ + ".SceneUnloading " + s.name()); }

  private:
    std::string name_;
};

/// A fresh world with the recorder registered and an empty journal.
struct CoreWorld {
    World world;
    CoreWorld() {
        Types::RegisterComponent<Recorder>("Recorder");
        Journal().clear();
        world.CreateScene("Test");
    }
    ~CoreWorld() { Journal().clear(); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            world.Step(dt);
    }
};

/// An object with a recorder on it.
inline Recorder& Recorded(const std::string& name, Transform* parent = nullptr, bool frameCalls = false) {
    Object& o = Object::Create(name, parent);
    Recorder& r = o.AddComponent<Recorder>();
    r.frameCalls = frameCalls;
    return r;
}

using Lines = std::vector<std::string>;

}  // namespace engine::testing
