#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

/// Code attached to a state of a controller, authored in the controller file:
///
///   "behaviours": [ { "type": "PlaySoundScript", "soundClip": "sounds/reload.json" } ]
///
/// One instance exists per state of the controller asset and is shared by every animator that
/// uses the controller, so keep per-animator state on the animator's object, not here.
/// Callbacks run inside the animation update; they may set parameters, call Play, or change objects.
class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;
    /// The state was entered (a transition into it started, Play, or the layer's default state).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    /// The state was left (its outgoing transition finished, or Play replaced it).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
};

/// A behaviour type content may name: its factory and its authored fields.
struct StateBehaviourType {
    std::string name;
    std::vector<FieldInfo> fields;
    std::unique_ptr<StateMachineBehaviour> (*create)() = nullptr;
};

/// The registry of behaviour types that controller files may name in "behaviours". Register a
/// type (in the module's Register*Types) before any controller that names it is loaded.
class StateBehaviours {
  public:
    /// Registers T (with `static void Describe(Fields<T>&)`) under name; registering again replaces it.
    template <class T>
    static void Register(std::string name) {
        Fields<T> f;
        T::Describe(f);
        Add(StateBehaviourType{std::move(name), std::move(f.fields),
                               [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); }});
    }
    static const StateBehaviourType* Find(std::string_view name);

  private:
    static void Add(StateBehaviourType type);
};

}  // namespace engine
