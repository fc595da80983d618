#include "player/RunTrackSteps.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/content/Types.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "ui/SoundBoard.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(RunTrackSteps);

void RunTrackSteps::Describe(Fields<RunTrackSteps>& f) {
    f.Field("stepLength", &RunTrackSteps::stepLength);
    f.Field("minSpeed", &RunTrackSteps::minSpeed);
    f.Field("jumpSpeed", &RunTrackSteps::jumpSpeed);
}

// The camera carries the run's head motion (jumps, slides) on top of the rig's travel.
vec3 RunTrackSteps::Where() const {
    Camera* cam = Camera::main();
    return cam ? cam->transform().position() : transform().position();
}

void RunTrackSteps::OnStart() {
    // Without this the first frame would measure its movement from the origin.
    last_ = Where();
}

void RunTrackSteps::OnLateUpdate() {
    const float dt = Time::delta();
    const vec3 p = Where();
    const vec3 moved = p - last_;
    last_ = p;
    if (dt <= 0) return;
    // Only a running rig steps: asleep behind the menu it is still placed at its set's start, and a
    // jump that far in one frame is a teleport (a set's start, a camera change), not a stride.
    const Animator* run = GetComponent<Animator>();
    if ((run && !run->enabled()) || glm::length(moved) > kTeleport) {
        airborne_ = false;
        walked_ = 0;
        return;
    }
    const float up = moved.y / dt;
    const float along = glm::length(vec2(moved.x, moved.z));
    if (!airborne_ && up > jumpSpeed) {
        airborne_ = true;
        fallSpeed_ = 0;
        SoundBoard::Play("jump");
        return;
    }
    if (airborne_) {
        fallSpeed_ = std::min(fallSpeed_, up);
        // Down again once it fell and has stopped falling.
        if (fallSpeed_ < -1.0f && up > -0.2f) {
            airborne_ = false;
            walked_ = 0;
            SoundBoard::Play("land");
        }
        return;
    }
    if (along / dt < minSpeed) return;
    walked_ += along;
    if (walked_ < stepLength) return;
    walked_ -= stepLength;
    SoundBoard::Play("footstep");
}
