/*
 * Records drawn frames while a set's last wave can be killed, then plays its last death back
 * through a computed camera. OnLateUpdate drives the phases: while Idle, WatchWave looks for
 * deaths and sets recording_, and the win screen's opening starts Replay, then Reveal and
 * Backdrop. Present either records the frame it is given or has Compose replace its contents.
 * OnDeath must fix the victim, shot line and side before EyeFor can place a camera, and Drop
 * returns to Idle and releases what was held.
 */
#include "ui/KillCam.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemyBasic.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Font.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameCore.h"
#include "ui/FailedMenu.h"
#include "ui/FinishMenu.h"
#include "ui/UIController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(KillCam);

Ref<KillCam> KillCam::instance;

namespace {

RenderSystem* Render() {
    return World::exists() ? World::current().GetSystem<RenderSystem>() : nullptr;
}

bool IsOpen(const Component* screen) {
    return screen && screen->object().IsAlive() && screen->object().activeInHierarchy();
}

// Eases in and out with zero slope at both ends, clamping first so out-of-range times stay at 0 or
// 1: 0.25 gives 0.156, 0.5 gives 0.5.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

vec3 BodyOf(const EnemyBasic& e) {
    if (const Rigidbody* rig = e.defaultForceRig.get()) return rig->transform().position();
    return e.transform().position() + kWorldUp;
}

// A line of text into screen-space quads, centred on x with its baseline at y (pixels, y up).
void AddText(QuadList& out, const std::string& text, float x, float y, float px, vec4 colour) {
    const Font* font = Font::Default(true);
    if (!font || font->bakeSize() <= 0) return;
    const std::u32string line = Font::Decode(text);
    const float k = px / font->bakeSize();
    float pen = x - font->MeasureLine(line, px) * 0.5f;
    for (char32_t c : line) {
        const Font::Glyph& g = font->GetGlyph(c);
        const float x0 = pen + g.offset.x * k, top = y - g.offset.y * k;
        const float x1 = x0 + g.size.x * k, bottom = top - g.size.y * k;
        const vec3 q[4] = {{x0, bottom, 0}, {x1, bottom, 0}, {x1, top, 0}, {x0, top, 0}};
        if (g.size.x > 0 && g.size.y > 0) out.AddQuad(q, g.uv, colour, &font->texture());
        pen += g.advance * k;
    }
}

void AddBar(QuadList& out, float y0, float y1, float width, vec4 colour) {
    const vec3 q[4] = {{0, y0, 0}, {width, y0, 0}, {width, y1, 0}, {0, y1, 0}};
    out.AddQuad(q, {0, 0, 1, 1}, colour, nullptr);
}

mat4 Mix(const mat4& a, const mat4& b, float w) {
    return a + (b - a) * w;
}

}  // namespace

void KillCam::Describe(Fields<KillCam>& f) {
    f.Field("before", &KillCam::before);
    f.Field("after", &KillCam::after);
    f.Field("speed", &KillCam::speed);
    f.Field("reveal", &KillCam::reveal);
    f.Field("distance", &KillCam::distance);
    f.Field("fieldOfView", &KillCam::fieldOfView);
    f.Field("maxSeconds", &KillCam::maxSeconds);
}

void KillCam::OnCreate() {
    instance = this;
    // The presenter captures this, so OnDestroy has to clear it before the component's memory
    // goes.
    if (RenderSystem* rs = Render()) rs->SetPresenter([this](FrameData& frame) { return Present(frame); });
}

void KillCam::OnDestroy() {
    Drop();
    if (RenderSystem* rs = Render()) rs->SetPresenter(nullptr);
}

float KillCam::Reveal() const {
    switch (phase_) {
        case Phase::Replay:
            return 0;
        case Phase::Reveal:
            return Smooth(phaseTime_ / std::max(reveal, 1e-3f));
        default:
            return 1;
    }
}

// Scales real time to game time: 2 s at speed 0.35 is 0.7 s into the clip. After Replay it rests
// on clipEnd_, which holds the scene on its last picture.
float KillCam::ClipTime() const {
    if (phase_ != Phase::Replay) return clipEnd_;
    return std::min(clipStart_ + phaseTime_ * speed, clipEnd_);
}

void KillCam::OnLateUpdate() {
    // Nothing is drawn headless: the frames never come, so there is nothing to watch for.
    RenderSystem* rs = Render();
    if (!rs || !rs->renderer().draws()) return;
    UIController* ui = UIController::instance.get();
    const bool finishOpen = ui && IsOpen(ui->finishMenu.get());
    // True only on the frame the win screen appears, so one that stays open cannot start a second
    // replay.
    const bool opened = finishOpen && !finishOpen_;
    finishOpen_ = finishOpen;
    if (phase_ != Phase::Idle) {
        if (!finishOpen) {
            Drop();  // the win screen went: so does its backdrop
            return;
        }
        phaseTime_ += Time::unscaledDelta();
        if (phase_ == Phase::Replay &&
            (Input::GetMouseButtonDown(0) || phaseTime_ * speed >= clipEnd_ - clipStart_)) {
            phase_ = Phase::Reveal;
            phaseTime_ = 0;
        } else if (phase_ == Phase::Reveal && phaseTime_ >= reveal) {
            phase_ = Phase::Backdrop;
        }
        return;
    }
    if (ui && IsOpen(ui->failedMenu.get())) {
        Drop();
        return;
    }
    if (opened && victim_ && !shots_.empty() && shots_.back().time >= deathTime_) {
        // The clip is held inside the frames really kept. For a death at 20.0 with the last frame
        // at 20.5, it runs from 19.7 to 20.5 rather than to 20.9.
        clipStart_ = std::max(deathTime_ - before, shots_.front().time);
        clipEnd_ = std::min(deathTime_ + after, shots_.back().time);
        phase_ = Phase::Replay;
        phaseTime_ = 0;
        eased_ = false;
        ++replays_;
        return;
    }
    WatchWave();
}

// Follows the current set's last wave: its deaths, and whether the frames are worth keeping.
void KillCam::WatchWave() {
    GameCore* core = GameCore::instance.get();
    EnemyIterationCounter* set = core ? core->currentEnemyIteration.get() : nullptr;
    if (set != set_.get()) {
        Drop();
        set_ = set;
        wave_.clear();
        alive_.clear();
        if (set && !set->enemyIterations.empty()) wave_ = set->enemyIterations.back().enemyOnIteration;
        // Starting from the present state keeps enemies already dead from counting as fresh
        // deaths.
        for (const Ref<EnemyBasic>& e : wave_)
            alive_.push_back(e && e->alive);
    }
    bool armed = false;
    for (size_t i = 0; i < wave_.size(); ++i) {
        EnemyBasic* e = wave_[i].get();
        if (!e) continue;
        armed = armed || e->canBeKilled;
        // A death is the step from alive to not alive. Each later one replaces the victim, so the
        // last one seen is replayed.
        if (alive_[i] && !e->alive) OnDeath(*e);
        alive_[i] = e->alive;
    }
    recording_ = armed || victim_;
}

void KillCam::OnDeath(EnemyBasic& e) {
    victim_ = &e;
    deathTime_ = Time::now();
    deathAt_ = BodyOf(e);
    const Camera* cam = Camera::main();
    shotFrom_ = cam ? cam->transform().position() : deathAt_ + vec3(0, 0, 10);
    vec3 along = deathAt_ - shotFrom_;
    along.y = 0;
    // A vertical shot has no horizontal part, and normalizing it would divide by zero, so a fixed
    // direction stands in.
    along = glm::length(along) > 1e-3f ? glm::normalize(along) : vec3(0, 0, -1);
    // The side with a clear view of the body; without one, on the line of the shot.
    const vec3 right = glm::normalize(glm::cross(along, kWorldUp));
    side_ = vec3(0);
    // Tries right, then left, with a ray from the body to a spot 2.6 back, 2.34 aside and 0.4 up
    // at the default distance. If both are blocked, side_ stays zero.
    for (const float s : {1.0f, -1.0f}) {
        const vec3 eye = deathAt_ - along * distance + right * (s * distance * 0.9f) + kWorldUp * 0.4f;
        const vec3 to = eye - deathAt_;
        if (!Physics::Raycast(deathAt_, glm::normalize(to), glm::length(to))) {
            side_ = right * s;
            break;
        }
    }
    // The level's static batches stay as they are until the replay is over, even once it unloads.
    if (!holding_)
        if (RenderSystem* rs = Render()) {
            rs->HoldStaticBatches();
            holding_ = true;
        }
    // Frames from before this death's replay are of no use any more; those kept see it coming.
    while (!shots_.empty() && shots_.front().time < deathTime_ - before - 0.05f)
        shots_.erase(shots_.begin());
    // Frames drawn before the death could not know where the body would be, so their targets and
    // cameras are filled in now, after the fields EyeFor reads are set.
    for (Shot& shot : shots_) {
        shot.body = deathAt_;
        shot.eye = EyeFor(shot.time, deathAt_);
    }
}

vec3 KillCam::EyeFor(float time, vec3 body) const {
    // Eased progress through the full clip: with the defaults it is 0 at 0.3 s before the death,
    // 0.156 at the death and 1 at 0.9 s after.
    const float k = Smooth((time - (deathTime_ - before)) / std::max(before + after, 1e-3f));
    vec3 along = deathAt_ - shotFrom_;
    along.y = 0;
    along = glm::length(along) > 1e-3f ? glm::normalize(along) : vec3(0, 0, -1);
    // With distance 2.6, as k goes from 0 to 1 the camera closes from 2.6 to 1.82 along the shot,
    // swings from 1.43 to 2.34 aside and rises from 0.45 to 1.05. Adding half of the body's
    // movement makes it follow more gently than the body moves.
    vec3 want = deathAt_ - along * (distance * (1.0f - 0.3f * k)) + side_ * (distance * (0.55f + 0.35f * k)) +
                kWorldUp * (0.45f + 0.6f * k) + (body - deathAt_) * 0.5f;
    want.y = std::max(want.y, deathAt_.y - 0.6f);
    // Whatever stands between the camera and the body (a crate, another enemy) pulls it in front.
    const vec3 look = body + kWorldUp * 0.1f;
    const vec3 to = look - want;
    const float length = glm::length(to);
    RaycastHit hit;
    // The ray stops 0.3 short of the target, and a hit on the victim is ignored because it is the
    // thing being looked at.
    if (length > 1e-3f && Physics::Raycast(want, to / length, hit, length - 0.3f) && hit.collider) {
        const EnemyBasic* owner = hit.collider->object().GetComponentInParent<EnemyBasic>();
        if (owner != victim_.get()) want = hit.point + to / length * std::min(0.3f, length - hit.distance);
    }
    return want;
}

// Leaves set_, wave_ and alive_ alone, so deaths already seen are not reported again. Batches are
// released only if held, so repeated calls are balanced.
void KillCam::Drop() {
    phase_ = Phase::Idle;
    shots_.clear();
    batches_.clear();
    victim_ = nullptr;
    if (holding_)
        if (RenderSystem* rs = Render()) rs->ReleaseHeldBatches();
    holding_ = false;
}

bool KillCam::Present(FrameData& frame) {
    if (phase_ == Phase::Idle) {
        if (recording_) Record(frame);
        return false;
    }
    Compose(frame);
    return true;
}

void KillCam::Record(const FrameData& frame) {
    if (frame.views.empty()) return;
    Shot s;
    s.time = Time::now();
    s.environment = frame.environment;
    s.view = frame.views.front();
    // What it culled is of no use seen from elsewhere: the replay's own camera culls again.
    s.view.opaque.clear();
    s.view.blended.clear();
    std::vector<MeshDraw> batches;
    for (const MeshDraw& d : frame.meshes) {
        if (!s.view.Draws(d)) continue;
        (d.staticBatch ? batches : s.meshes).push_back(d);
    }
    // The latest non-empty list replaces the last one, so a single copy serves the whole clip and
    // a frame without batches does not wipe it.
    if (!batches.empty()) batches_ = std::move(batches);
    s.joints = frame.joints;
    s.body = victim_ && s.time >= deathTime_ ? BodyOf(*victim_) : deathAt_;
    if (victim_) s.eye = EyeFor(s.time, s.body);
    shots_.push_back(std::move(s));
    // Before any death only the last moments are worth keeping; after one, what follows it.
    const float keepFrom = victim_ ? deathTime_ - before - 0.05f : Time::now() - before - 0.05f;
    size_t drop = 0;
    while (drop < shots_.size() && shots_[drop].time < keepFrom)
        ++drop;
    // Allows 60 frames for each second: the default 7 gives 420 shots, beyond which the oldest go
    // first.
    const size_t cap = static_cast<size_t>(std::max(maxSeconds, 1.0f) * 60);
    if (shots_.size() - drop > cap) drop = shots_.size() - cap;
    if (drop) shots_.erase(shots_.begin(), shots_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void KillCam::Compose(FrameData& frame) {
    if (shots_.empty()) return;
    const float t = ClipTime();
    size_t i = 0;
    // Finds the last shot not later than t, so a and b bracket it. At the end both are the same
    // shot and w is 0.
    while (i + 1 < shots_.size() && shots_[i + 1].time <= t)
        ++i;
    const Shot& a = shots_[i];
    const Shot& b = shots_[std::min(i + 1, shots_.size() - 1)];
    const float w = b.time > a.time ? std::clamp((t - a.time) / (b.time - a.time), 0.0f, 1.0f) : 0.0f;
    frame.environment = a.environment;
    frame.meshes = batches_;
    // Frames that drew the same things in the same order are blended, so a slow replay runs smooth.
    const bool same = a.meshes.size() == b.meshes.size() && a.joints.size() == b.joints.size();
    for (size_t k = 0; k < a.meshes.size(); ++k) {
        MeshDraw d = a.meshes[k];
        if (same && b.meshes[k].mesh == d.mesh && b.meshes[k].material == d.material)
            d.model = Mix(d.model, b.meshes[k].model, w);
        frame.meshes.push_back(d);
    }
    frame.joints = a.joints;
    if (same)
        for (size_t k = 0; k < frame.joints.size(); ++k)
            frame.joints[k] = Mix(a.joints[k], b.joints[k], w);

    // The camera of the recorded frames, eased over real time so the body's jolts do not shake it.
    const vec3 eye = glm::mix(a.eye, b.eye, w), look = glm::mix(a.body, b.body, w) + kWorldUp * 0.1f;
    // Snaps on the first frame, then closes a share of the gap that depends on elapsed time, about
    // 12% per frame at 60 fps, so the motion looks alike at other frame rates.
    const float ease = eased_ ? 1 - std::exp(-8 * Time::unscaledDelta()) : 1;
    eye_ += (eye - eye_) * ease;
    look_ += (look - look_) * ease;
    eased_ = true;
    CameraView v;
    v.position = eye_;
    v.view = glm::lookAt(eye_, look_, kWorldUp);
    const float aspect =
        static_cast<float>(std::max(frame.width, 1)) / static_cast<float>(std::max(frame.height, 1));
    v.projection = glm::perspective(glm::radians(fieldOfView), aspect, 0.05f, 400.0f);
    v.clear = 0;
    v.cullingMask = a.view.cullingMask;
    v.transparent = a.view.transparent;
    frame.views.clear();
    frame.views.push_back(std::move(v));
    frame.overlayAlpha = Reveal();
    Cover(frame);
}

// Letterbox bars and the caption, over everything while the replay runs; they go as it ends.
void KillCam::Cover(FrameData& frame) const {
    // Bars and caption arrive over a quarter of a second and leave as the win screen fades in. On
    // a 1080 pixel high frame each bar reaches 91.8 pixels.
    const float in = phase_ == Phase::Replay   ? Smooth(phaseTime_ / 0.25f)
                     : phase_ == Phase::Reveal ? 1 - Reveal()
                                               : 0;
    if (in <= 0) return;
    const float w = static_cast<float>(frame.width), h = static_cast<float>(frame.height);
    const float bar = h * 0.085f * in;
    AddBar(frame.cover, 0, bar, w, {0, 0, 0, 1});
    AddBar(frame.cover, h - bar, h, w, {0, 0, 0, 1});
    const float px = h * 0.03f;
    AddText(frame.cover, "FINAL KILL", w * 0.5f, h - bar * 0.5f - px * 0.35f, px, {1, 0.78f, 0.2f, in});
}
