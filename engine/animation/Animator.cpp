/*
 * Runs the layered state machines of an AnimatorController on one object and writes the blended
 * result to the bound targets. State and parameter calls go through EnsureBound, which builds the
 * runtime data on first use and again when the controller pointer changes. Once a frame Advance
 * takes each layer through pending enter callbacks, time, clip events and transitions, then
 * samples all layers together and finally turns the look-at heads. Clip events, state behaviours
 * and OnIK handlers can call back into the animator or switch it off, so the loops around them
 * test Alive and, for state playback, compare the layer's epoch before going on.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipBinding.h"
#include "engine/animation/ReportOnce.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

// Gives one error line for each layer that names a look-at bone the hierarchy below root lacks. An
// empty name means the layer wants no look-at and is skipped.
std::vector<std::string> MissingLookAtBones(const AnimatorController& controller, Object& root) {
    std::vector<std::string> out;
    for (size_t l = 0; l < controller.layers.size(); ++l) {
        const std::string& bone = controller.layers[l].lookAtBone;
        if (!bone.empty() && !root.transform().Find(bone))
            out.push_back(ContentError{controller.path(), "/layers/" + std::to_string(l) + "/lookAtBone",
                                       "no bone '" + bone + "' below '" + root.name() + "'"}
                              .ToString());
    }
    return out;
}

// Value slot of one controller parameter, at the same index as in controller->parameters. The
// parameter's type decides which member counts; triggers use b, like bools.
struct Animator::ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
};

// Playback of one layer. A crossfade is under way exactly while next >= 0, and then both states
// keep their own time and flags.
struct Animator::LayerRun {
    int state = -1;
    double time = 0;    // clip seconds into the state, loops not wrapped
    bool fresh = true;  // the next step's events include the start time
    // Entering a state only sets this flag; RunEnters makes the OnStateEnter calls later, from
    // Advance, so Play never runs behaviours inside the caller.
    bool enterPending = false;
    int next = -1;  // crossfade destination
    double nextTime = 0;
    bool nextFresh = true;
    bool nextEnterPending = false;
    float fadeElapsed = 0;
    float fadeDuration = 0;
    float weight = 1;
    unsigned epoch = 0;  // bumped whenever the layer's playback is replaced
    Ref<Transform> head;
    bool lookWritten = false;  // the look-at turned the head last frame
    // The head's local rotation before and after the look-at turn. SamplePoses needs both to tell
    // whether the turn is still in place and to take it back.
    quat lookBase{1, 0, 0, 0};
    quat lookResult{1, 0, 0, 0};
};

struct Animator::Runtime {
    AnimatorController* bound = nullptr;
    std::vector<ParamValue> params;
    std::vector<LayerRun> layers;
    PoseTargets targets;
    // stateClips points into this map. Map nodes stay put when others are inserted, so those
    // pointers hold while Bind adds further clips; an unordered vector of clips would break them.
    std::map<const AnimationClip*, BoundClip> clips;
    std::vector<std::vector<const BoundClip*>> stateClips;  // [layer][state]
    // Scratch poses: the current state, the crossfade destination, their mix, and the sum over the
    // layers so far. Kept here so their memory can be reused between frames.
    Pose a, b, blended, acc;
    std::vector<const ClipEvent*> events;
    std::vector<Ref<Component>> ikTargets;
    vec3 lookPosition{0};
    float lookWeight = 0;
    bool resetOnEnable = false;
};

namespace {

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Wrong parameter use is a content or code mismatch that repeats every frame: say it once.
bool FirstWarning(const AnimatorController* c, int id, const char* op) {
    return ReportOnce(c, std::string(op) + ' ' + std::to_string(id));
}

}  // namespace

// Runtime is defined only in this file, so the constructor and destructor, which need the complete
// type, live here too.
Animator::Animator() : rt_(std::make_unique<Runtime>()) {}
Animator::~Animator() = default;

void Animator::Describe(Fields<Animator>& f) {
    f.Field("controller", &Animator::controller);
    f.Field("speed", &Animator::speed);
    f.Field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

// The name forms of the getters and setters hash with this and then look up by id. Ids may be
// negative, so a sign test can't tell a bad one: the empty name gives 2166136261, which becomes
// -2128831035 as an int.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across runs and builds
    for (char c : name) {
        // Without the cast, bytes above 127 would sign-extend where char is signed, and the same
        // name would hash differently between platforms.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// ---- binding

bool Animator::EnsureBound() const {
    // Only the pointer is compared, so changes inside the same controller go unnoticed until
    // Rebind. The const_cast lets const getters bind on first use.
    if (!controller) return false;
    if (rt_->bound != controller) const_cast<Animator*>(this)->Bind();
    return true;
}

// Clearing bound makes the pointer test fail, so even the same controller is bound afresh.
// Parameters, layer weights and states return to the controller's defaults.
void Animator::Rebind() {
    rt_->bound = nullptr;
    EnsureBound();
}

// The order matters: the targets are reset before clips are bound into them, and the layers with
// their heads must exist before ResetState puts each one into its default state.
void Animator::Bind() {
    Runtime& rt = *rt_;
    rt.bound = controller;
    rt.targets.Reset(object());
    rt.clips.clear();
    rt.stateClips.assign(controller->layers.size(), {});
    for (size_t l = 0; l < controller->layers.size(); ++l) {
        for (const AnimatorState& s : controller->layers[l].states) {
            // A state without a clip still gets a null entry, which keeps stateClips[l] aligned
            // with the layer's state indices.
            const BoundClip* bc = nullptr;
            if (s.clip) {
                // States that share a clip, on the same or different layers, share one binding.
                auto it = rt.clips.find(s.clip);
                if (it == rt.clips.end()) it = rt.clips.emplace(s.clip, BindClip(*s.clip, rt.targets)).first;
                bc = &it->second;
            }
            rt.stateClips[l].push_back(bc);
        }
    }
    rt.layers.assign(controller->layers.size(), LayerRun{});
    for (size_t l = 0; l < controller->layers.size(); ++l) {
        const AnimatorLayer& layer = controller->layers[l];
        if (layer.lookAtBone.empty()) continue;
        rt.layers[l].head = transform().Find(layer.lookAtBone);
    }
    // A missing bone is reported at each bind, but the layer still plays; its head stays empty and
    // LookAtPass makes no turn for it.
    for (const std::string& missing : MissingLookAtBones(*controller, object()))
        World::current().ReportContentFault(missing);
    ResetState();
}

// Returns parameters, layer weights and states to the controller's defaults, so values set through
// SetLayerWeight or the parameter setters are lost. The head bones are kept, since the binding
// itself hasn't changed.
void Animator::ResetState() {
    Runtime& rt = *rt_;
    rt.params.assign(controller->parameters.size(), ParamValue{});
    for (size_t i = 0; i < controller->parameters.size(); ++i) {
        const AnimatorParameter& p = controller->parameters[i];
        rt.params[i] = ParamValue{p.defaultFloat, p.defaultInt, p.defaultBool};
    }
    for (size_t l = 0; l < rt.layers.size(); ++l) {
        LayerRun& L = rt.layers[l];
        Ref<Transform> head = L.head;
        // The epoch counts on instead of restarting with the fresh LayerRun. A callback loop
        // holding the old number then sees that its playback is gone: from 4, this line and
        // EnterState bring it to 6.
        unsigned epoch = L.epoch + 1;
        L = LayerRun{};
        L.head = head;
        L.epoch = epoch;
        L.weight = controller->layers[l].weight;
        EnterState(static_cast<int>(l), controller->layers[l].defaultState, 0);
    }
}

// The reset applies only if the runtime still belongs to the current controller. After a
// controller change the next EnsureBound binds anew and resets anyway.
void Animator::OnEnable() {
    if (AnimationSystem* sys = object().world().GetSystem<AnimationSystem>()) sys->Add(*this);
    if (rt_->resetOnEnable && rt_->bound && rt_->bound == controller) ResetState();
    rt_->resetOnEnable = false;
}

// Switching off only this component's enabled flag keeps the playback where it was, whatever
// keepStateOnDisable says.
void Animator::OnDisable() {
    if (AnimationSystem* sys = object().world().GetSystem<AnimationSystem>()) sys->Remove(*this);
    // Still enabled means the object went inactive: start over when it comes back.
    rt_->resetOnEnable = enabled() && !keepStateOnDisable;
}

// ---- parameters

Animator::ParamValue* Animator::Param(int id, std::string_view name, int type, const char* op) const {
    // Shared lookup behind the getters and setters. A missing controller, unknown parameter or
    // wrong type gives null, upon which setters do nothing and getters return 0 or false.
    if (!EnsureBound()) {
        if (FirstWarning(nullptr, id, op))
            Log::Warning("Animator on '" + object().name() + "': " + op + " without a controller");
        return nullptr;
    }
    int i = controller->FindParameter(id);
    auto want = static_cast<AnimatorParameterType>(type);
    const AnimatorParameter* p = i >= 0 ? &controller->parameters[static_cast<size_t>(i)] : nullptr;
    // Types must match exactly, except that GetBool may also read a trigger. SetBool on a trigger
    // is refused.
    bool ok = p && (p->type == want ||
                    (want == AnimatorParameterType::Bool && p->type == AnimatorParameterType::Trigger &&
                     std::string_view(op) == "GetBool"));
    if (ok) return &rt_->params[static_cast<size_t>(i)];
    if (FirstWarning(controller, id, op)) {
        // A call by id can show only the number, since the hash can't be turned back into a name.
        std::string what = name.empty() ? std::string("id ").append(std::to_string(id))
                                        : std::string("'").append(name).append("'");
        Log::Warning(
            "Animator on '" + object().name() + "': " + op + ": " + controller->path() +
            (p ? " has " + what + " as a " + TypeName(p->type) + " parameter, not a " + TypeName(want)
               : " has no parameter " + what));
    }
    return nullptr;
}

// Each use defines a setter by id and one by name. Kind is the type the parameter must have, and
// #Fn puts the setter's own name into the warning.
#define ANIMATOR_SETTER(Fn, Type, Kind, member, expr)                                                \
    void Animator::Fn(int id, Type v) {                                                              \
        if (ParamValue* p = Param(id, {}, static_cast<int>(AnimatorParameterType::Kind), #Fn))       \
            p->member = expr;                                                                        \
    }                                                                                                \
    void Animator::Fn(std::string_view name, Type v) {                                               \
        if (ParamValue* p =                                                                          \
                Param(StringToHash(name), name, static_cast<int>(AnimatorParameterType::Kind), #Fn)) \
            p->member = expr;                                                                        \
    }
ANIMATOR_SETTER(SetFloat, float, Float, f, v)
ANIMATOR_SETTER(SetInt, int, Int, i, v)
ANIMATOR_SETTER(SetBool, bool, Bool, b, v)
#undef ANIMATOR_SETTER

void Animator::SetTrigger(int id) {
    // The trigger stays set until a transition that has it as a Trigger condition fires,
    // ResetTrigger clears it, or the state is reset. Setting it twice before then counts once.
    if (ParamValue* p = Param(id, {}, static_cast<int>(AnimatorParameterType::Trigger), "SetTrigger"))
        p->b = true;
}
void Animator::SetTrigger(std::string_view name) {
    if (ParamValue* p =
            Param(StringToHash(name), name, static_cast<int>(AnimatorParameterType::Trigger), "SetTrigger"))
        p->b = true;
}
void Animator::ResetTrigger(int id) {
    if (ParamValue* p = Param(id, {}, static_cast<int>(AnimatorParameterType::Trigger), "ResetTrigger"))
        p->b = false;
}
void Animator::ResetTrigger(std::string_view name) {
    if (ParamValue* p =
            Param(StringToHash(name), name, static_cast<int>(AnimatorParameterType::Trigger), "ResetTrigger"))
        p->b = false;
}

// A result of 0 can also mean that the lookup failed; HasParameter tells the two apart, though it
// doesn't check the type.
float Animator::GetFloat(int id) const {
    ParamValue* p = Param(id, {}, static_cast<int>(AnimatorParameterType::Float), "GetFloat");
    return p ? p->f : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    ParamValue* p =
        Param(StringToHash(name), name, static_cast<int>(AnimatorParameterType::Float), "GetFloat");
    return p ? p->f : 0.0f;
}
int Animator::GetInt(int id) const {
    ParamValue* p = Param(id, {}, static_cast<int>(AnimatorParameterType::Int), "GetInt");
    return p ? p->i : 0;
}
int Animator::GetInt(std::string_view name) const {
    ParamValue* p = Param(StringToHash(name), name, static_cast<int>(AnimatorParameterType::Int), "GetInt");
    return p ? p->i : 0;
}
// For a trigger this returns true while it is set and not yet consumed. Reading doesn't consume
// it.
bool Animator::GetBool(int id) const {
    ParamValue* p = Param(id, {}, static_cast<int>(AnimatorParameterType::Bool), "GetBool");
    return p && p->b;
}
bool Animator::GetBool(std::string_view name) const {
    ParamValue* p = Param(StringToHash(name), name, static_cast<int>(AnimatorParameterType::Bool), "GetBool");
    return p && p->b;
}

bool Animator::HasParameter(std::string_view name) const {
    return EnsureBound() && controller->FindParameter(StringToHash(name)) >= 0;
}

// ---- states and layers

float Animator::StateSpeed(int layer, int state) const {
    // speedParameter is an index into the parameters, negative for none. A state speed of 2 with
    // the parameter at 0.5 gives 1.
    const AnimatorState& s =
        controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    float mul = s.speedParameter >= 0 ? rt_->params[static_cast<size_t>(s.speedParameter)].f : 1.0f;
    return s.speed * mul;
}

// A negative state, as for next outside a crossfade, gives a default info. normalizedTime counts
// whole loops: 3 seconds into a 2 second state is 1.5. The name points into the controller, so it
// must not outlive it.
AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
    AnimatorStateInfo info;
    if (state < 0) return info;
    const AnimatorState& s =
        controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    info.name = &s.name;
    info.nameHash = s.nameHash;
    info.length = s.length();
    info.normalizedTime = static_cast<float>(time / info.length);
    info.speed = StateSpeed(layer, state);
    info.loop = s.loop;
    return info;
}

// Cuts to a state at once and drops any crossfade. No exit behaviours run here; StepLayer calls
// them for the transitions it takes itself.
void Animator::EnterState(int layer, int state, double time) {
    LayerRun& L = rt_->layers[static_cast<size_t>(layer)];
    L.state = state;
    L.time = time;
    L.fresh = true;
    L.enterPending = true;
    L.next = -1;
    L.nextEnterPending = false;
    ++L.epoch;
}

// Starts a crossfade, or cuts when the duration is not positive or the layer has no state to fade
// from. During a running fade the current state stays the source and only the destination is
// replaced.
void Animator::StartTransition(int layer, int state, double time, float duration) {
    LayerRun& L = rt_->layers[static_cast<size_t>(layer)];
    if (duration <= 0 || L.state < 0) {
        EnterState(layer, state, time);
        return;
    }
    L.next = state;
    L.nextTime = time;
    L.nextFresh = true;
    L.nextEnterPending = true;
    L.fadeElapsed = 0;
    L.fadeDuration = duration;
    ++L.epoch;
}

namespace {
// A negative layer searches them all, and the first layer holding the state wins. stateIndex is
// valid only when the result is not -1.
int FindLayerWithState(const AnimatorController& c, int layer, std::string_view state, int& stateIndex) {
    for (size_t l = 0; l < c.layers.size(); ++l) {
        if (layer >= 0 && static_cast<int>(l) != layer) continue;
        stateIndex = c.layers[l].FindState(state);
        if (stateIndex >= 0) return static_cast<int>(l);
    }
    return -1;
}
}  // namespace

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    CrossFade(state, 0, layer, normalizedTime);
}

// normalizedTime is a fraction of the destination's length: 0.5 on a 1.2 second state starts at
// 0.6 seconds, and negative values start at 0. The fade runs on time scaled by speed, so at speed
// 2 a duration of 0.3 lasts 0.15 seconds of game time.
void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTime) {
    if (!EnsureBound()) {
        Log::Warning("Animator on '" + object().name() + "': Play('" + std::string(state) +
                     "') without a controller");
        return;
    }
    int s = -1;
    int l = FindLayerWithState(*controller, layer, state, s);
    if (l < 0) {
        Log::Warning("Animator on '" + object().name() + "': " + controller->path() + " has no state '" +
                     std::string(state) + "'" + (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
        return;
    }
    float len = controller->layers[static_cast<size_t>(l)].states[static_cast<size_t>(s)].length();
    StartTransition(l, s, static_cast<double>(std::max(0.0f, normalizedTime)) * len, duration);
}

bool Animator::IsInState(int layer, std::string_view name) const {
    return GetCurrentStateName(layer) == name;
}

// During a crossfade this is still the state being left; the destination takes over when the fade
// ends. The static empty string gives the returned reference something lasting to refer to.
const std::string& Animator::GetCurrentStateName(int layer) const {
    static const std::string none;
    if (!EnsureBound() || layer < 0 || layer >= layerCount()) return none;
    int s = rt_->layers[static_cast<size_t>(layer)].state;
    return s < 0 ? none : controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= layerCount()) return {};
    const LayerRun& L = rt_->layers[static_cast<size_t>(layer)];
    return Info(layer, L.state, L.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= layerCount()) return {};
    const LayerRun& L = rt_->layers[static_cast<size_t>(layer)];
    return Info(layer, L.next, L.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return EnsureBound() && layer >= 0 && layer < layerCount() &&
           rt_->layers[static_cast<size_t>(layer)].next >= 0;
}

int Animator::layerCount() const {
    return EnsureBound() ? static_cast<int>(controller->layers.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view name) const {
    return EnsureBound() ? controller->FindLayer(name) : -1;
}

// Layer 0 accepts a weight but plays at full weight regardless, and GetLayerWeight reports 1 for
// it. At weight 0 another layer still runs its state machine, but fires no clip events and adds
// nothing to the pose.
void Animator::SetLayerWeight(int layer, float weight) {
    if (!EnsureBound() || layer < 0 || layer >= layerCount()) return;
    rt_->layers[static_cast<size_t>(layer)].weight = Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
    if (!EnsureBound() || layer < 0 || layer >= layerCount()) return 0;
    return layer == 0 ? 1.0f : rt_->layers[static_cast<size_t>(layer)].weight;
}

// Meant to be called from OnIK. LookAtPass overwrites position and weight before asking the
// components for each layer, so values set elsewhere or last frame have no effect.
void Animator::SetLookAtPosition(vec3 worldPosition) {
    rt_->lookPosition = worldPosition;
}
void Animator::SetLookAtWeight(float weight) {
    rt_->lookWeight = weight;
}

// ---- the update

bool Animator::Alive() const {
    // False also when a callback has assigned another controller that isn't bound yet, because the
    // layer data then no longer matches it.
    return IsAlive() && isActiveAndEnabled() && rt_->bound == controller && controller;
}

// Runs the due OnStateEnter calls, first for the current state and then for the crossfade
// destination. False means the animator can't go on this frame; a replaced playback returns true
// and leaves its own enter pending for the next call.
bool Animator::RunEnters(int layer) {
    LayerRun& L = rt_->layers[static_cast<size_t>(layer)];
    const auto& states = controller->layers[static_cast<size_t>(layer)].states;
    for (int pass = 0; pass < 2; ++pass) {
        bool& pending = pass == 0 ? L.enterPending : L.nextEnterPending;
        int state = pass == 0 ? L.state : L.next;
        if (!pending || state < 0) continue;
        // Cleared before the callbacks: one that calls Play sets the flag again, and clearing it
        // afterwards would lose that enter.
        pending = false;
        unsigned epoch = L.epoch;
        AnimatorStateInfo info = Info(layer, state, pass == 0 ? L.time : L.nextTime);
        for (const auto& b : states[static_cast<size_t>(state)].behaviours) {
            b->OnStateEnter(*this, info, layer);
            if (!Alive()) return false;
            if (L.epoch != epoch) return true;
        }
    }
    return true;
}

namespace {
bool ConditionHolds(const AnimatorCondition& c, float f, int i, bool b, AnimatorParameterType type) {
    bool isInt = type == AnimatorParameterType::Int;
    switch (c.mode) {
        case ConditionMode::True:
        case ConditionMode::Trigger:
            return b;
        case ConditionMode::False:
            return !b;
        case ConditionMode::Equals:
            return i == static_cast<int>(c.threshold);
        case ConditionMode::NotEqual:
            return i != static_cast<int>(c.threshold);
        case ConditionMode::Greater:
            return isInt ? i > c.threshold : f > c.threshold;
        case ConditionMode::Less:
            return isInt ? i < c.threshold : f < c.threshold;
    }
    return false;
}

// Times are in state lengths, loops included. With exit time 0.75 on a loop, a step from 1.70 to
// 2.10 passes although 0.10 is below 0.75: floor(1.35) is above floor(0.95), so the exit point was
// crossed. At 1.20 the state must wait until 1.75. An exit time of 1 or more counts total loops
// and, once reached, stays reached.
bool ExitTimeReached(const AnimatorTransition& t, bool loop, double prevN, double curN) {
    if (!t.hasExitTime) return true;
    double e = t.exitTime;
    if (curN < e) return false;
    if (!loop || e >= 1) return true;
    // Below 1 on a looping state, the exit point comes round once per loop.
    return curN - std::floor(curN) >= e || std::floor(curN - e) > std::floor(prevN - e);
}
}  // namespace

// Moves one layer: time first, then clip events, then either the running fade or the search for a
// transition. Transitions aren't tested during a fade, so only Play, CrossFade or a reset can
// interrupt one. False means the animator can't go on.
bool Animator::StepLayer(int layer, float step) {
    Runtime& rt = *rt_;
    LayerRun& L = rt.layers[static_cast<size_t>(layer)];
    const AnimatorLayer& def = controller->layers[static_cast<size_t>(layer)];
    if (L.state < 0) return true;
    const AnimatorState& cur = def.states[static_cast<size_t>(L.state)];
    double prev = L.time;
    // A negative state speed holds the state still; time never runs backwards.
    L.time += step * std::max(0.0f, StateSpeed(layer, L.state));
    bool fresh = std::exchange(L.fresh, false);
    bool wasFading = L.next >= 0;
    bool firesEvents = layer == 0 || L.weight > 0;
    rt.events.clear();
    if (firesEvents && cur.clip) CollectEvents(*cur.clip, cur.loop, prev, L.time, fresh, rt.events);
    if (wasFading) {
        const AnimatorState& nxt = def.states[static_cast<size_t>(L.next)];
        double nprev = L.nextTime;
        L.nextTime += step * std::max(0.0f, StateSpeed(layer, L.next));
        bool nfresh = std::exchange(L.nextFresh, false);
        if (firesEvents && nxt.clip) CollectEvents(*nxt.clip, nxt.loop, nprev, L.nextTime, nfresh, rt.events);
        // The fade runs on the animator's step alone; the speeds of the two states don't change
        // its length.
        L.fadeElapsed += step;
    }
    // Read before any event fires, so a change shows that a callback replaced the playback and the
    // remaining events belong to the old one.
    unsigned epoch = L.epoch;
    // Copy: an event may call back into this animator and refill the list.
    std::vector<const ClipEvent*> events = rt.events;
    for (const ClipEvent* e : events) {
        FireEvent(object(), *e);
        if (!Alive()) return false;
        if (L.epoch != epoch) return true;  // Play or CrossFade replaced this playback
    }
    if (wasFading) {
        if (L.fadeElapsed < L.fadeDuration) return true;
        // Taken before the swap below, as the exit behaviours must see the state being left and
        // its final time.
        AnimatorStateInfo leaving = Info(layer, L.state, L.time);
        int from = L.state;
        // The destination carries on from the time it reached while fading. Its enter isn't raised
        // again, since that was due when the fade began.
        L.state = L.next;
        L.time = L.nextTime;
        L.fresh = L.nextFresh;
        L.next = -1;
        for (const auto& b : def.states[static_cast<size_t>(from)].behaviours) {
            b->OnStateExit(*this, leaving, layer);
            if (!Alive()) return false;
            if (L.epoch != epoch) return true;
        }
        return true;
    }
    double len = cur.length();
    double prevN = prev / len, curN = L.time / len;
    auto passes = [&](const AnimatorTransition& t) {
        if (!ExitTimeReached(t, cur.loop, prevN, curN)) return false;
        for (const AnimatorCondition& c : t.conditions) {
            const ParamValue& p = rt.params[static_cast<size_t>(c.parameter)];
            if (!ConditionHolds(c, p.f, p.i, p.b,
                                controller->parameters[static_cast<size_t>(c.parameter)].type))
                return false;
        }
        return true;
    };
    const AnimatorTransition* fired = nullptr;
    // Any-state transitions go before the state's own, and the first that passes wins. Without the
    // self test, a condition that stays true would restart the same state again and again.
    for (const AnimatorTransition& t : def.anyState)
        if ((t.to != L.state || t.canTransitionToSelf) && passes(t)) {
            fired = &t;
            break;
        }
    if (!fired)
        for (const AnimatorTransition& t : cur.transitions)
            if (passes(t)) {
                fired = &t;
                break;
            }
    if (!fired) return true;
    // Only the transition that fires uses up its triggers. A trigger on one that failed another
    // condition stays set for later steps.
    for (const AnimatorCondition& c : fired->conditions)
        if (c.mode == ConditionMode::Trigger) rt.params[static_cast<size_t>(c.parameter)].b = false;
    const AnimatorState& to = def.states[static_cast<size_t>(fired->to)];
    AnimatorStateInfo leaving = Info(layer, L.state, L.time);
    int from = L.state;
    // The offset is a fraction of the destination's length: 0.25 into a 2 second state starts at
    // 0.5 seconds.
    StartTransition(layer, fired->to, static_cast<double>(fired->offset) * to.length(), fired->duration);
    if (L.next < 0) {  // no crossfade: the old state is left now
        // Read again because StartTransition has just raised the epoch; the earlier value would
        // end this loop after the first behaviour.
        unsigned e2 = L.epoch;
        for (const auto& b : def.states[static_cast<size_t>(from)].behaviours) {
            b->OnStateExit(*this, leaving, layer);
            if (!Alive()) return false;
            if (L.epoch != e2) return true;
        }
    }
    return true;
}

void Animator::SamplePoses() {
    Runtime& rt = *rt_;
    size_t n = rt.targets.targets.size();
    // Undo last frame's look-at where nothing else has moved the head since, so it never accumulates.
    for (LayerRun& L : rt.layers) {
        Transform* h = L.head.get();
        // The exact comparison shows whether the head still holds the look-at's own result. If
        // anything else has turned it, that rotation is left alone.
        if (L.lookWritten && h && h->localRotation() == L.lookResult) h->SetLocalRotation(L.lookBase);
        L.lookWritten = false;
    }
    // Comes after the undo, so heads are restored even when no clip has bound a target.
    if (n == 0) return;
    rt.acc.Clear(n);
    for (size_t l = 0; l < rt.layers.size(); ++l) {
        const LayerRun& L = rt.layers[l];
        float w = l == 0 ? 1.0f : L.weight;
        if (L.state < 0 || w <= 0) continue;
        const AnimatorLayer& def = controller->layers[l];
        auto sample = [&](int state, double time, Pose& out) {
            const BoundClip* bc = rt.stateClips[l][static_cast<size_t>(state)];
            // A state without a clip gives an empty pose.
            if (!bc) return out.Clear(n);
            SamplePose(*bc, rt.targets,
                       ClipTime(*bc->clip, def.states[static_cast<size_t>(state)].loop, time), out);
        };
        sample(L.state, L.time, rt.a);
        const Pose* layerPose = &rt.a;
        if (L.next >= 0) {
            sample(L.next, L.nextTime, rt.b);
            // A fade 0.1 seconds into 0.4 takes a quarter of the destination.
            float f = L.fadeDuration > 0 ? Clamp01(L.fadeElapsed / L.fadeDuration) : 1.0f;
            BlendPoses(rt.a, rt.b, f, rt.targets, rt.blended);
            layerPose = &rt.blended;
        }
        LayerPose(rt.acc, *layerPose, w, rt.targets);
    }
    ApplyPose(rt.acc, rt.targets);
}

// Asks the object's other active components, through OnIK, where each ik layer should look, then
// turns that layer's head. It must follow SamplePoses, whose pose would otherwise overwrite the
// turn. False means a handler left the animator unable to go on.
bool Animator::LookAtPass() {
    Runtime& rt = *rt_;
    for (size_t l = 0; l < rt.layers.size(); ++l) {
        LayerRun& L = rt.layers[l];
        if (!controller->layers[l].ik || (l > 0 && L.weight <= 0)) continue;
        Transform* head = L.head.get();
        rt.lookWeight = 0;
        // Starting at the head itself means that a handler which sets only the weight gives a zero
        // direction, which is skipped below.
        rt.lookPosition = head ? head->position() : transform().position();
        rt.ikTargets.clear();
        for (auto& c : object().components())
            rt.ikTargets.emplace_back(c.get());
        // Works from a list of Refs because a handler may add or remove components while it runs.
        for (const Ref<Component>& r : rt.ikTargets) {
            Component* c = r.get();
            if (!c || c == this || !c->isActiveAndEnabled()) continue;
            c->OnIK(static_cast<int>(l));
            if (!Alive()) return false;
        }
        // Fetched again, since a handler may have destroyed the bone.
        head = L.head.get();
        float w = std::min(rt.lookWeight, 1.0f);
        // Written as a negated test so that a NaN weight is skipped as well.
        if (!head || !(w > 0)) continue;
        vec3 dir = rt.lookPosition - head->position();
        if (glm::dot(dir, dir) < 1e-12f) continue;
        quat R = head->rotation();
        // The shortest world-space turn from the head's forward to the target. The slerp from
        // identity takes the weight's share of it: 0.5 with a target 90 degrees off turns 45.
        quat turn = glm::rotation(glm::normalize(R * kForward), glm::normalize(dir));
        quat base = head->localRotation();
        head->SetRotation(glm::normalize(glm::slerp(quat(1, 0, 0, 0), turn, w) * R));
        L.lookBase = base;
        // Read back from the transform, not computed, because SamplePoses later compares for exact
        // equality.
        L.lookResult = head->localRotation();
        L.lookWritten = true;
    }
    return true;
}

// A step of 0 moves no time, but pending enters still run and the pose is still sampled, so Play
// on a frozen animator shows its new state.
void Animator::Advance(float dt) {
    if (!EnsureBound() || !Alive()) return;
    float step = dt * speed;
    if (!(step > 0)) step = 0;  // negative or NaN speeds freeze
    for (int l = 0; l < static_cast<int>(rt_->layers.size()); ++l) {
        if (!RunEnters(l)) return;
        if (step > 0 && !StepLayer(l, step)) return;
        // The second call serves states entered during this step: their OnStateEnter comes after
        // the old state's exit and before the pose is sampled.
        if (!RunEnters(l)) return;
    }
    SamplePoses();
    // Applying the pose can itself switch objects or components off through active and enabled
    // curves, this animator included.
    if (!Alive()) return;
    LookAtPass();
}

}  // namespace engine
