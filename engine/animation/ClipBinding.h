#pragma once
// Shared by Animator and ClipPlayer: clip curves resolved to live targets below one root object,
// poses sampled from clips and blended, and the events a playback step crosses.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Transform;
struct FieldInfo;

/// One animated property of one object or component.
struct PoseTarget {
    ClipTarget kind = ClipTarget::LocalPosition;
    Ref<Transform> transform;  // LocalPosition, LocalRotation, LocalScale
    Ref<Object> object;        // Active
    Ref<Component> component;  // Enabled, Field
    const FieldInfo* field = nullptr;
    vec4 rest{0};       // value at bind time; rotations as a quaternion (x, y, z, w)
    vec3 restEuler{0};  // rest rotation in Euler degrees, for unanimated rotation channels
};

/// The targets every clip bound to one root writes, deduplicated.
class PoseTargets {
  public:
    void Reset(Object& root) {
        root_ = &root;
        targets.clear();
        index_.clear();
    }
    /// Index of the curve's target, or -1 when its path or component is missing below the root.
    int Resolve(const ClipCurve& c);
    Object* root() const { return root_; }

    std::vector<PoseTarget> targets;

  private:
    Object* root_ = nullptr;
    std::map<std::string, int> index_;
};

/// A clip with each curve's target index (-1: skipped).
struct BoundClip {
    const AnimationClip* clip = nullptr;
    std::vector<int> curveTarget;
};

/// Resolves a clip's curves and checks that its events name an action on the root. Problems are
/// logged once here (naming the clip file and entry); playback skips what did not resolve.
BoundClip BindClip(const AnimationClip& clip, PoseTargets& targets);

/// What BindClip would report for root, without logging: one line per curve whose path or
/// component is missing below root (the content validator runs it on every animated object).
std::vector<std::string> MissingCurveTargets(const AnimationClip& clip, Object& root);
/// The errors playing the clip on root would report: one per event whose action no component of
/// root has (the same line, so validation and play name a fault alike).
std::vector<std::string> MissingEventTargets(const AnimationClip& clip, Object& root);

/// Values per target; `touched` says which targets the pose sets. Completed poses hold every
/// channel (rotations as quaternions); raw samples only the channels their curves write.
struct Pose {
    std::vector<vec4> value;
    std::vector<uint8_t> mask;  // raw: channel bits; completed: 0 or 0xF

    void Clear(size_t n) {
        value.assign(n, vec4(0));
        mask.assign(n, 0);
    }
    bool touched(size_t i) const { return mask[i] != 0; }
};

/// Samples the clip at t seconds (already wrapped or clamped) into a completed pose.
void SamplePose(const BoundClip& b, const PoseTargets& targets, float t, Pose& out);
/// out := mix(a, b, w) over the targets either touches; untouched sides count as the rest pose.
void BlendPoses(const Pose& a, const Pose& b, float w, const PoseTargets& targets, Pose& out);
/// acc := mix(acc, over, w) over the targets `over` touches (a layer over the ones below it).
void LayerPose(Pose& acc, const Pose& over, float w, const PoseTargets& targets);
/// Writes the touched targets of a completed pose to the live objects.
void ApplyPose(const Pose& pose, const PoseTargets& targets);

/// Clip time for a playback position: wrapped into [0, length) when looping, else clamped.
float ClipTime(const AnimationClip& clip, bool loop, double time);

/// Appends, in time order, the events crossed when playback moves from `from` to `to` seconds of
/// unwrapped time (from < t <= to; from <= t when inclusiveFrom, the first step of a playback).
void CollectEvents(const AnimationClip& clip, bool loop, double from, double to, bool inclusiveFrom,
                   std::vector<const ClipEvent*>& out);
/// Calls an event's action on the first component of obj that has it; false when none has.
bool FireEvent(Object& obj, const ClipEvent& e);

}  // namespace engine
