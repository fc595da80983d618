/*
 * Plays one clip at a time on its object, without blending. Play binds the clip on first use and
 * rewinds; Advance then moves time, fires the crossed events and writes the sampled pose. OnEnable
 * and OnDisable register the player with the world's AnimationSystem. Because event actions may
 * call back into Play or Stop, or destroy the player, Advance checks for that after each one.
 */
#include "engine/animation/ClipPlayer.h"

#include <map>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

struct ClipPlayer::Runtime {
    bool bound = false;
    PoseTargets targets;
    // Map nodes do not move on insertion, so current stays valid while further clips are bound.
    std::map<const AnimationClip*, BoundClip> clips;
    const BoundClip* current = nullptr;
    double time = 0;
    bool fresh = true;
    bool playing = false;
    bool poseDue = false;  // the held last frame still has to be written once
    // Raised by Play and Stop so that Advance can notice either being called from an event.
    unsigned epoch = 0;
    Pose pose;
    std::vector<const ClipEvent*> events;
};

ClipPlayer::ClipPlayer() : rt_(std::make_unique<Runtime>()) {}
ClipPlayer::~ClipPlayer() = default;

void ClipPlayer::Describe(Fields<ClipPlayer>& f) {
    f.Field("clips", &ClipPlayer::clips);
    f.Field("speed", &ClipPlayer::speed);
    f.Field("playOnEnable", &ClipPlayer::playOnEnable);
}

void ClipPlayer::Play(int index) {
    if (index < 0 || index >= static_cast<int>(clips.size())) {
        Log::Warning("ClipPlayer on '" + object().name() + "': no clip " + std::to_string(index) +
                     " (it has " + std::to_string(clips.size()) + ")");
        Stop();
        return;
    }
    Play(clips[static_cast<size_t>(index)]);
}

void ClipPlayer::Play(const AnimationClip* clip) {
    Runtime& rt = *rt_;
    ++rt.epoch;
    if (!clip) {
        Stop();
        return;
    }
    // Targets are reset once per player, so its clips share targets and the rest values read at
    // first binding.
    if (!rt.bound) {
        rt.targets.Reset(object());
        rt.bound = true;
    }
    auto it = rt.clips.find(clip);
    if (it == rt.clips.end()) it = rt.clips.emplace(clip, BindClip(*clip, rt.targets)).first;
    rt.current = &it->second;
    rt.time = 0;
    rt.fresh = true;
    rt.playing = true;
    rt.poseDue = true;
}

void ClipPlayer::Stop() {
    ++rt_->epoch;
    rt_->current = nullptr;
    rt_->playing = false;
    rt_->poseDue = false;
}

bool ClipPlayer::isPlaying() const {
    return rt_->playing;
}
const AnimationClip* ClipPlayer::current() const {
    return rt_->current ? rt_->current->clip : nullptr;
}
float ClipPlayer::time() const {
    return static_cast<float>(rt_->time);
}

void ClipPlayer::Advance(float dt) {
    Runtime& rt = *rt_;
    if (!rt.current || !(rt.playing || rt.poseDue)) return;
    const AnimationClip& clip = *rt.current->clip;
    Ref<ClipPlayer> self(this);
    if (rt.playing) {
        float step = dt * speed;
        // Written as a negated test so that NaN, like a negative speed, gives a step of zero;
        // playback does not run backwards.
        if (!(step > 0)) step = 0;
        double prev = rt.time;
        rt.time += step;
        rt.events.clear();
        CollectEvents(clip, clip.loop, prev, rt.time, std::exchange(rt.fresh, false), rt.events);
        // A local copy, because an action may destroy this player and rt.events with it.
        std::vector<const ClipEvent*> events = rt.events;
        unsigned epoch = rt.epoch;
        for (const ClipEvent* e : events) {
            FireEvent(object(), *e);
            // self must be tested first: once the player is gone, neither its members nor rt may
            // be touched.
            if (!self || !isActiveAndEnabled()) return;
            if (rt.epoch != epoch) return;  // a new Play took over; it samples next frame
        }
        // The final pose is still sampled below, clamped to the end: at length 1, a step from 0.95
        // to 1.05 samples at 1.
        if (!clip.loop && rt.time >= clip.length) rt.playing = false;
    }
    rt.poseDue = false;
    SamplePose(*rt.current, rt.targets, ClipTime(clip, clip.loop, rt.time), rt.pose);
    ApplyPose(rt.pose, rt.targets);
}

void ClipPlayer::OnEnable() {
    if (AnimationSystem* sys = object().world().GetSystem<AnimationSystem>()) sys->Add(*this);
    if (playOnEnable >= 0) Play(playOnEnable);
}

// The clip and time are kept, so with a negative playOnEnable playback can resume where it was on
// re-enabling.
void ClipPlayer::OnDisable() {
    if (AnimationSystem* sys = object().world().GetSystem<AnimationSystem>()) sys->Remove(*this);
}

}  // namespace engine
