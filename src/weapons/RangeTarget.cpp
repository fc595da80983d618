/*
 * A hit restarts a decaying cosine swing that updates apply on top of the rotation saved at start,
 * so repeated hits can't shift the rest pose.
 */
#include "weapons/RangeTarget.h"

#include <cmath>

#include "engine/content/Types.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(RangeTarget);

void RangeTarget::Describe(Fields<RangeTarget>& f) {
    f.Field("kickDegrees", &RangeTarget::kickDegrees);
    f.Field("settleSpeed", &RangeTarget::settleSpeed);
}

void RangeTarget::OnStart() {
    rest_ = transform().localRotation();
}

void RangeTarget::Hit() {
    ++hits;
    ++total_;
    // Assigned, not added: a hit during a swing starts it over at full kick.
    swing_ = kickDegrees;
    t_ = 0;
}

void RangeTarget::OnUpdate() {
    if (swing_ <= 0.01f) return;
    t_ += Time::delta();
    // A damped swing: out at once, back past rest, and still within half a second.
    const float angle = swing_ * std::exp(-settleSpeed * t_) * std::cos(t_ * 22.0f);
    transform().SetLocalRotation(rest_ * EulerDegrees({-angle, 0, 0}));
    // With settleSpeed 9 this is reached after about 0.51 s (ln 100 / 9); restoring rest_ removes
    // the last trace of angle.
    if (std::exp(-settleSpeed * t_) < 0.01f) {
        swing_ = 0;
        transform().SetLocalRotation(rest_);
    }
}
