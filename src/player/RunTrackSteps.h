#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// The run track's footsteps, jumps and landings, heard from how the rig moves: a step every
/// `stepLength` metres run on the ground, a jump when it rises fast, a landing when it stops
/// falling.
class RunTrackSteps final : public engine::Component {
  public:
    float stepLength = 1.7f;  // metres between footsteps
    float minSpeed = 1.5f;    // metres per second below which nobody is running
    float jumpSpeed = 2.2f;   // upward metres per second that start a jump

    static void Describe(engine::Fields<RunTrackSteps>& f);
    void OnStart() override;
    void OnLateUpdate() override;

  private:
    static constexpr float kTeleport = 3.0f;  // metres in one frame: faster than any run
    engine::vec3 Where() const;
    engine::vec3 last_{0};
    float walked_ = 0;
    float fallSpeed_ = 0;
    bool airborne_ = false;
};
