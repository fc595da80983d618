#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

class EnemyBasic;
class EnemyIterationCounter;

/// The final kill, replayed. While the level's last zone is fought, the frames the render system
/// draws are kept (a few seconds of them); when the level is won, the last death of that zone is
/// played again slowly, from close by and beside the shot, in place of the screen, and the win
/// screen fades in over its end and keeps its last picture behind it until it closes. A tap skips
/// to the win screen.
///
/// Presentation only: it reads the game and never writes it (no time scale, no screen, no input),
/// so the win, its events and the saved record are what they would be without it. Headless runs
/// draw nothing, so it keeps nothing and plays nothing there.
class KillCam final : public engine::Component {
  public:
    static engine::Ref<KillCam> instance;

    float before = 0.3f;     // game seconds replayed before the death
    float after = 0.9f;      // and after it (what was drawn before the win, at most)
    float speed = 0.35f;     // game seconds replayed per real second
    float reveal = 0.45f;    // real seconds the win screen takes to fade in over the replay's end
    float distance = 2.6f;   // metres the camera stands from the body
    float fieldOfView = 50;  // degrees, vertical
    float maxSeconds = 7;    // real seconds of frames kept at most (memory)

    static void Describe(engine::Fields<KillCam>& f);
    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

    /// The replay is on the screen (the win screen hidden under it).
    bool Playing() const { return phase_ == Phase::Replay; }
    /// How far the win screen has faded in over a replay: 0 while it plays, 1 once it has gone by
    /// (and whenever none plays); a result screen's own entrance can follow it.
    float Reveal() const;
    /// Replays started since creation.
    int replays() const { return replays_; }

  private:
    // One drawn frame of the level: its scene as the world camera saw it.
    struct Shot {
        float time = 0;  // game clock
        engine::Environment environment;
        std::vector<engine::MeshDraw> meshes;  // all but the static batches
        std::vector<engine::mat4> joints;
        engine::CameraView view;
        engine::vec3 body{0};  // the victim's body
        engine::vec3 eye{0};   // where the replay's camera stands for this frame
    };
    enum class Phase { Idle, Replay, Reveal, Backdrop };

    bool Present(engine::FrameData& frame);
    void Record(const engine::FrameData& frame);
    void Compose(engine::FrameData& frame);
    void Cover(engine::FrameData& frame) const;
    void WatchWave();
    void OnDeath(EnemyBasic& e);
    void Drop();
    float ClipTime() const;
    /// The camera for a frame of the clip: from close by beside the shot's line, easing round the
    /// body and following it, pulled in front of whatever stands between (the physics of the level,
    /// asked while it still exists).
    engine::vec3 EyeFor(float time, engine::vec3 body) const;

    std::vector<Shot> shots_;
    std::vector<engine::MeshDraw> batches_;  // the level's static batches, kept from its last frame
    engine::Ref<EnemyIterationCounter> set_;
    std::vector<engine::Ref<EnemyBasic>> wave_;  // the set's last wave
    std::vector<bool> alive_;
    engine::Ref<EnemyBasic> victim_;
    float deathTime_ = 0;
    engine::vec3 deathAt_{0}, shotFrom_{0}, side_{1, 0, 0};
    bool recording_ = false, holding_ = false, finishOpen_ = false;
    Phase phase_ = Phase::Idle;
    float phaseTime_ = 0;  // real seconds in the phase
    float clipStart_ = 0, clipEnd_ = 0;
    engine::vec3 eye_{0}, look_{0};  // the replay camera, smoothed over real time
    bool eased_ = false;
    int replays_ = 0;
};
