#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AnimatorController;

/// A snapshot of the state playing on a layer.
struct AnimatorStateInfo {
    const std::string* name = nullptr;  // the controller's state name; null when there is none
    int nameHash = 0;
    float normalizedTime = 0;  // whole part counts completed loops
    float length = 0;          // clip seconds
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view n) const { return name && *name == n; }
};

/// Plays an AnimatorController on its object: parameters, one state machine per layer, clip
/// sampling with crossfades and layer weights, clip events, state behaviours and a look-at pass.
///
/// Updates once a frame in game time (Time::delta() x speed) in the animation phase. Disabling the
/// component freezes it where it is; deactivating its object resets states and parameters to the
/// controller's defaults when it comes back (unless keepStateOnDisable).
///
/// Clip curves bind to paths below this object when the animator first runs (or on Rebind), and the
/// values they find then are the rest pose that blends start from. Events call actions on
/// components of this object, in time order, during a crossfade from both states, and not on layers
/// at weight 0. Event, behaviour and OnIK callbacks run inside the update and may do anything,
/// including Play, setting parameters or deactivating this object: an update that finds its
/// animator disabled, inactive or destroyed after a callback stops there.
class Animator final : public Component {
  public:
    Animator();
    ~Animator() override;
    static void Describe(Fields<Animator>& f);

    AnimatorController* controller = nullptr;
    /// Playback speed; 0 freezes the state machines and events (the pose stays).
    float speed = 1;
    bool keepStateOnDisable = false;

    /// The id of a parameter or state name; the same for the same text in every run.
    static int StringToHash(std::string_view name);

    /// Parameters by name or by id. Unknown names and wrong kinds log one warning and do nothing.
    void SetFloat(std::string_view name, float v);
    void SetFloat(int id, float v);
    void SetInt(std::string_view name, int v);
    void SetInt(int id, int v);
    void SetBool(std::string_view name, bool v);
    void SetBool(int id, bool v);
    /// A trigger stays set until a transition that tests it fires (or ResetTrigger).
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const;
    int GetInt(int id) const;
    /// Also reads a trigger's set state.
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    bool HasParameter(std::string_view name) const;

    /// Jumps to a state at once (no crossfade), at normalizedTime of its clip, and enters it.
    /// layer -1: the first layer that has the state. An unknown state logs a warning.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    /// Crossfades from the current state to `state` over duration seconds.
    void CrossFade(std::string_view state, float duration, int layer = -1, float normalizedTime = 0);

    /// True when the layer's current state (the source, during a crossfade) has this name.
    bool IsInState(int layer, std::string_view name) const;
    /// Name of the layer's current state; empty without a controller.
    const std::string& GetCurrentStateName(int layer = 0) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    /// The state a crossfade is heading to (name null when not in a transition).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    int layerCount() const;
    /// Index of the named layer, -1 when none.
    int GetLayerIndex(std::string_view name) const;
    /// Weight of a layer over the ones below it, 0..1. The first layer always counts as 1.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    /// For OnIK only: the point the head bone of the layer in the pass turns toward.
    void SetLookAtPosition(vec3 worldPosition);
    /// For OnIK only: 0 leaves the head as animated, 1 faces the target; above 1 counts as 1.
    /// Reset to 0 before every pass, so a pass that sets nothing applies no look-at.
    void SetLookAtWeight(float weight);

    /// Re-resolves curve paths, captures the rest pose and restarts every layer at its default state.
    void Rebind();
    /// Advances the animator by dt game seconds (before speed). The animation system calls this.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Runtime;
    struct LayerRun;
    struct ParamValue;
    bool EnsureBound() const;
    void Bind();
    void ResetState();
    ParamValue* Param(int id, std::string_view name, int type, const char* op) const;
    void EnterState(int layer, int state, double time);
    void StartTransition(int layer, int state, double time, float duration);
    bool RunEnters(int layer);
    bool StepLayer(int layer, float step);
    bool Alive() const;
    void SamplePoses();
    bool LookAtPass();
    AnimatorStateInfo Info(int layer, int state, double time) const;
    float StateSpeed(int layer, int state) const;
    std::unique_ptr<Runtime> rt_;
};

/// The errors an Animator on root with this controller reports when it starts: one per layer whose
/// look-at bone is not below root (the content validator runs it before any code does).
std::vector<std::string> MissingLookAtBones(const AnimatorController& controller, Object& root);

}  // namespace engine
