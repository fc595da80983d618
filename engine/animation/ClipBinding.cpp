/*
 * Turns animation clips into values on the objects, transforms and components below a root, and
 * fires their events. Binding comes first: each curve is resolved to an index in a shared
 * PoseTargets list, which also records the value found there as the rest. Sampling then fills a
 * Pose indexed by that same list, poses are blended and layered, and applying writes the result
 * back. Poses must therefore be sampled, combined and applied against one unchanged list. Events
 * take a separate path, gathered by time range and then invoked one by one.
 */
#include "engine/animation/ClipBinding.h"

#include "engine/animation/ReportOnce.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Takes the first component in order whose registered type name equals typeName exactly; one
// without type info is passed over.
Component* FindComponent(Object& o, const std::string& typeName) {
    for (auto& c : o.components()) {
        const TypeInfo* t = Types::Of(*c);
        if (t && t->name == typeName) return c.get();
    }
    return nullptr;
}

// Packs a field of a supported kind into the low channels of a vec4, leaving the rest 0, so every
// target can be blended in one form. WriteField is its inverse and must handle the same kinds.
vec4 ReadField(const FieldInfo& f, Component& c) {
    void* p = f.address(&c);
    switch (f.kind) {
        case FieldKind::Float:
            return vec4(*static_cast<float*>(p), 0, 0, 0);
        case FieldKind::Int:
            return vec4(static_cast<float>(*static_cast<int*>(p)), 0, 0, 0);
        case FieldKind::Bool:
            return vec4(*static_cast<bool*>(p) ? 1.0f : 0.0f, 0, 0, 0);
        case FieldKind::Color:
            return static_cast<Color*>(p)->ToVec4();
        case FieldKind::Vec2:
            return vec4(*static_cast<vec2*>(p), 0, 0);
        case FieldKind::Vec3:
            return vec4(*static_cast<vec3*>(p), 0);
        case FieldKind::Vec4:
            return *static_cast<vec4*>(p);
        default:
            return vec4(0);
    }
}

void WriteField(const FieldInfo& f, Component& c, vec4 v) {
    void* p = f.address(&c);
    switch (f.kind) {
        case FieldKind::Float:
            *static_cast<float*>(p) = v.x;
            break;
        // Blended ints are rounded to nearest, halves away from zero: 2.5 is stored as 3 and -2.5
        // as -3.
        case FieldKind::Int:
            *static_cast<int*>(p) = static_cast<int>(std::lround(v.x));
            break;
        // A blended bool switches halfway, so a fade from 0 to 1 turns it on once the weight
        // reaches 0.5.
        case FieldKind::Bool:
            *static_cast<bool*>(p) = v.x >= 0.5f;
            break;
        case FieldKind::Color:
            *static_cast<Color*>(p) = Color::From(v);
            break;
        case FieldKind::Vec2:
            *static_cast<vec2*>(p) = vec2(v);
            break;
        case FieldKind::Vec3:
            *static_cast<vec3*>(p) = vec3(v);
            break;
        case FieldKind::Vec4:
            *static_cast<vec4*>(p) = v;
            break;
        default:
            break;
    }
}

vec4 QuatToVec(quat q) {
    return vec4(q.x, q.y, q.z, q.w);
}
// The quat constructor takes w first while the vec4 form keeps w last; swapping the order would
// scramble every rotation.
quat VecToQuat(vec4 v) {
    return quat(v.w, v.x, v.y, v.z);
}

// Moves from a to b by w, clamped to 0..1. Both rotation kinds must already hold quaternions here,
// which SamplePose and the rest values ensure. Other kinds go channel by channel: from 2 to 6 at
// weight 0.25 gives 3.
vec4 Mix(ClipTarget kind, vec4 a, vec4 b, float w) {
    if (w >= 1) return b;  // the common case: a full-weight layer or a finished fade
    if (w <= 0) return a;
    if (kind == ClipTarget::LocalRotation || kind == ClipTarget::LocalQuaternion)
        return QuatToVec(Nlerp(VecToQuat(a), VecToQuat(b), w));
    return a + (b - a) * w;
}

// The key is made of the kind, the index and the root's name, so roots of the same name share one
// report for a given clip entry.
bool FirstTime(const AnimationClip& clip, const char* what, int index, const std::string& where) {
    return ReportOnce(&clip, std::string(what) + ' ' + std::to_string(index) + ' ' + where);
}

std::string MissingCurveTarget(const AnimationClip& clip, size_t i, const Object& root) {
    const ClipCurve& c = clip.curves[i];
    std::string what = c.componentType.empty() ? "no object at path '" + c.path + "'"
                                               : "no " + c.componentType + " at path '" + c.path + "'";
    return ContentError{clip.path(), "/curves/" + std::to_string(i), what + " below '" + root.name() + "'"}
        .ToString();
}

std::string MissingEventTarget(const AnimationClip& clip, const ClipEvent& e, const Object& root) {
    return ContentError{clip.path(), "/events/" + std::to_string(e.fileIndex) + "/function",
                        "no component on '" + root.name() + "' has an action '" + e.action + "'"}
        .ToString();
}

}  // namespace

// Finds or adds the target a curve drives, or returns -1. The channel is not part of the key, so
// x, y and z curves of one property share a target. The rest value is read only when the target is
// added; later calls return the index without reading it again. Failures are not stored, so the
// next call looks again.
int PoseTargets::Resolve(const ClipCurve& c) {
    std::string key =
        c.path + '\n' + std::to_string(static_cast<int>(c.target)) + '\n' + c.componentType + '\n' + c.field;
    if (auto it = index_.find(key); it != index_.end()) return it->second;
    Transform* t = c.path.empty() ? &root_->transform() : root_->transform().Find(c.path);
    if (!t) return -1;
    PoseTarget target;
    target.kind = c.target;
    switch (c.target) {
        case ClipTarget::LocalPosition:
            target.transform = t;
            target.rest = vec4(t->localPosition(), 0);
            break;
        case ClipTarget::LocalRotation:
            target.transform = t;
            target.rest = QuatToVec(t->localRotation());
            // Euler curves may drive only some axes, so the rest is also kept in degrees to fill
            // in the others while sampling.
            target.restEuler = ToEulerDegrees(t->localRotation());
            break;
        case ClipTarget::LocalQuaternion:
            target.transform = t;
            target.rest = QuatToVec(t->localRotation());
            break;
        case ClipTarget::LocalScale:
            target.transform = t;
            target.rest = vec4(t->localScale(), 0);
            break;
        case ClipTarget::Active:
            target.object = &t->object();
            target.rest.x = t->object().activeSelf() ? 1.0f : 0.0f;
            break;
        case ClipTarget::Enabled:
        case ClipTarget::Field: {
            Component* comp = FindComponent(t->object(), c.componentType);
            if (!comp) return -1;
            target.component = comp;
            if (c.target == ClipTarget::Enabled) {
                target.rest.x = comp->enabled() ? 1.0f : 0.0f;
            } else {
                target.field = Types::Of(*comp)->FindField(c.field);
                if (!target.field) return -1;
                target.rest = ReadField(*target.field, *comp);
            }
            break;
        }
    }
    int i = static_cast<int>(targets.size());
    targets.push_back(std::move(target));
    index_.emplace(std::move(key), i);
    return i;
}

// Keeps curveTarget parallel to clip.curves by storing -1 for a curve that has no target, which
// SamplePose skips. A missing curve target is logged as a warning, while an event without an
// action goes to the world as a content fault.
BoundClip BindClip(const AnimationClip& clip, PoseTargets& targets) {
    BoundClip b;
    b.clip = &clip;
    Object& root = *targets.root();
    b.curveTarget.reserve(clip.curves.size());
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const ClipCurve& c = clip.curves[i];
        int t = targets.Resolve(c);
        b.curveTarget.push_back(t);
        if (t >= 0 || !FirstTime(clip, "curve", static_cast<int>(i), root.name())) continue;
        Log::Warning(MissingCurveTarget(clip, i, root));
    }
    for (const ClipEvent& e : clip.events) {
        if (Types::FindActionTarget(root, e.action)) continue;
        if (!FirstTime(clip, "event", e.fileIndex, root.name())) continue;
        World::current().ReportContentFault(MissingEventTarget(clip, e, root));
    }
    return b;
}

std::vector<std::string> MissingEventTargets(const AnimationClip& clip, Object& root) {
    std::vector<std::string> out;
    for (const ClipEvent& e : clip.events)
        if (!Types::FindActionTarget(root, e.action)) out.push_back(MissingEventTarget(clip, e, root));
    return out;
}

std::vector<std::string> MissingCurveTargets(const AnimationClip& clip, Object& root) {
    std::vector<std::string> out;
    // A throwaway target list lets the check use the same lookup as binding without adding to a
    // list in use. It needs Reset first, because Resolve starts from the root.
    PoseTargets probe;
    probe.Reset(root);
    for (size_t i = 0; i < clip.curves.size(); ++i)
        if (probe.Resolve(clip.curves[i]) < 0) out.push_back(MissingCurveTarget(clip, i, root));
    return out;
}

// Evaluates the curves at clip time t, such as ClipTime returns, and leaves each touched target as
// a complete value. If two curves drive the same channel of a target, the later one wins.
void SamplePose(const BoundClip& b, const PoseTargets& targets, float t, Pose& out) {
    out.Clear(targets.targets.size());
    const auto& curves = b.clip->curves;
    for (size_t i = 0; i < curves.size(); ++i) {
        int ti = b.curveTarget[i];
        if (ti < 0) continue;
        const ClipCurve& c = curves[i];
        out.value[static_cast<size_t>(ti)][c.channel] = c.Evaluate(t);
        // The mask notes which channels were animated: a lone y curve is channel 1 and sets the
        // mask to 2, so the loop below fills x, z and w from the rest.
        out.mask[static_cast<size_t>(ti)] |= static_cast<uint8_t>(1u << c.channel);
    }
    for (size_t i = 0; i < out.mask.size(); ++i) {
        uint8_t m = out.mask[i];
        if (!m) continue;
        const PoseTarget& target = targets.targets[i];
        vec4& v = out.value[i];
        if (target.kind == ClipTarget::LocalRotation) {
            for (int ch = 0; ch < 3; ++ch)
                if (!(m & (1u << ch))) v[ch] = target.restEuler[ch];
            // Filling happens in degrees before this conversion, because a single Euler axis
            // cannot be replaced inside a finished quaternion.
            v = QuatToVec(EulerDegrees(vec3(v)));
        } else if (target.kind == ClipTarget::LocalQuaternion) {
            for (int ch = 0; ch < 4; ++ch)
                if (!(m & (1u << ch))) v[ch] = target.rest[ch];
            float len = glm::length(v);
            // Separately keyed channels rarely give unit length, so the result is normalised; all
            // zeros has no direction and falls back to the rest.
            v = len > 0 ? v / len : target.rest;
        } else {
            for (int ch = 0; ch < 4; ++ch)
                if (!(m & (1u << ch))) v[ch] = target.rest[ch];
        }
        out.mask[i] = 0xF;
    }
}

// Fades from a at w 0 to b at w 1. A target touched by only one pose fades against its rest: 10 in
// a, untouched in b, rest 0 and w 0.25 give 7.5. Since out is cleared before a and b are read, it
// must be a separate pose.
void BlendPoses(const Pose& a, const Pose& b, float w, const PoseTargets& targets, Pose& out) {
    size_t n = targets.targets.size();
    out.Clear(n);
    for (size_t i = 0; i < n; ++i) {
        if (!a.touched(i) && !b.touched(i)) continue;
        const PoseTarget& t = targets.targets[i];
        out.value[i] = Mix(t.kind, a.touched(i) ? a.value[i] : t.rest, b.touched(i) ? b.value[i] : t.rest, w);
        out.mask[i] = 0xF;
    }
}

// Lays over on top of acc in place; targets that over leaves alone keep their value. acc must
// cover the same targets. Even at w 0 a target acc had not touched becomes touched, holding its
// rest.
void LayerPose(Pose& acc, const Pose& over, float w, const PoseTargets& targets) {
    for (size_t i = 0; i < over.mask.size(); ++i) {
        if (!over.touched(i)) continue;
        const PoseTarget& t = targets.targets[i];
        acc.value[i] = Mix(t.kind, acc.touched(i) ? acc.value[i] : t.rest, over.value[i], w);
        acc.mask[i] = 0xF;
    }
}

// Writes touched targets only. Handles are checked at each write because an object or component
// may have gone since binding. Active and enabled are set only when they differ, so an unchanged
// value makes no call.
void ApplyPose(const Pose& pose, const PoseTargets& targets) {
    for (size_t i = 0; i < pose.mask.size(); ++i) {
        if (!pose.touched(i)) continue;
        const PoseTarget& t = targets.targets[i];
        vec4 v = pose.value[i];
        switch (t.kind) {
            case ClipTarget::LocalPosition:
                if (Transform* tr = t.transform.get()) tr->SetLocalPosition(vec3(v));
                break;
            case ClipTarget::LocalRotation:
            case ClipTarget::LocalQuaternion:
                if (Transform* tr = t.transform.get()) tr->SetLocalRotation(glm::normalize(VecToQuat(v)));
                break;
            case ClipTarget::LocalScale:
                if (Transform* tr = t.transform.get()) tr->SetLocalScale(vec3(v));
                break;
            case ClipTarget::Active:
                if (Object* o = t.object.get(); o && o->activeSelf() != (v.x >= 0.5f))
                    o->SetActive(v.x >= 0.5f);
                break;
            case ClipTarget::Enabled:
                if (Component* c = t.component.get(); c && c->enabled() != (v.x >= 0.5f))
                    c->SetEnabled(v.x >= 0.5f);
                break;
            case ClipTarget::Field:
                if (Component* c = t.component.get()) WriteField(*t.field, *c, v);
                break;
        }
    }
}

// Maps running time to a time inside the clip. With length 2, time 5 gives 1 when looping and 2
// otherwise; a looping time of exactly 2 wraps to 0. Looping relies on a length above 0.
float ClipTime(const AnimationClip& clip, bool loop, double time) {
    double len = clip.length;
    if (time <= 0) return 0;
    if (loop) return static_cast<float>(std::fmod(time, len));
    return static_cast<float>(std::min(time, len));
}

// Appends the events in (from, to], in running time that is not wrapped. Leaving out from keeps an
// event on the border of two steps from firing twice; inclusiveFrom admits one lying exactly at
// the start. With length 2, looping from 1.5 to 4.25, events at 0.25 and 1.75 are crossed at 1.75,
// 2.25, 3.75 and 4.25. A step that runs backwards collects nothing.
void CollectEvents(const AnimationClip& clip, bool loop, double from, double to, bool inclusiveFrom,
                   std::vector<const ClipEvent*>& out) {
    if (clip.events.empty() || to < from) return;
    auto crossed = [&](double at) { return (inclusiveFrom ? at >= from : at > from) && at <= to; };
    double len = clip.length;
    if (!loop) {
        for (const ClipEvent& e : clip.events)
            if (crossed(e.time)) out.push_back(&e);
        return;
    }
    // Walk the loops this step spans, so events keep their order across wraps. The cap only
    // guards against absurd steps on tiny clips.
    double first = std::max(0.0, std::floor(from / len) - 1);
    // The walk starts one loop early because an event at the very end of a clip of length 2 falls
    // at 2, where floor(2 / 2) already names the next loop.
    double last = std::min(std::floor(to / len), first + 10000);
    for (double cycle = first; cycle <= last; ++cycle)
        for (const ClipEvent& e : clip.events)
            if (crossed(cycle * len + e.time)) out.push_back(&e);
}

// Returns false when no component has the action. The argument is converted to the kind the action
// declares: ints and floats convert both ways, with 2.5 becoming 3, and a value that does not fit
// becomes 0 or an empty string.
bool FireEvent(Object& obj, const ClipEvent& e) {
    const ActionInfo* info = nullptr;
    Component* c = Types::FindActionTarget(obj, e.action, &info);
    if (!c) return false;
    ActionArg arg;
    switch (info->arg) {
        case ActionArgKind::None:
            break;
        case ActionArgKind::Int:
            if (auto* i = std::get_if<int>(&e.arg))
                arg = *i;
            else if (auto* f = std::get_if<float>(&e.arg))
                arg = static_cast<int>(std::lround(*f));
            else
                arg = 0;
            break;
        case ActionArgKind::Float:
            if (auto* f = std::get_if<float>(&e.arg))
                arg = *f;
            else if (auto* i = std::get_if<int>(&e.arg))
                arg = static_cast<float>(*i);
            else
                arg = 0.0f;
            break;
        case ActionArgKind::String:
            if (auto* s = std::get_if<std::string>(&e.arg))
                arg = *s;
            else
                arg = std::string();
            break;
    }
    // The action may run anything, including code that destroys obj, so nothing is read from obj
    // or the event after this call.
    Types::Invoke(*c, e.action, arg);
    return true;
}

}  // namespace engine
