/*
 * Remembers the start position, then places the object at an offset from it each frame, so
 * rounding errors in position don't build up.
 */
#include "weapons/MovingTarget.h"

#include <cmath>

#include "engine/content/Types.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MovingTarget);

void MovingTarget::Describe(Fields<MovingTarget>& f) {
    f.Field("travel", &MovingTarget::travel);
    f.Field("speed", &MovingTarget::speed);
    f.Field("phase", &MovingTarget::phase);
}

void MovingTarget::OnStart() {
    origin_ = transform().position();
    t_ = phase;
}

void MovingTarget::OnUpdate() {
    const float length = glm::length(travel);
    // Also keeps a zero length out of the division below.
    if (length <= 0 || speed <= 0) return;
    // One way takes length / speed seconds; a cosine ease turns smoothly at the ends.
    t_ = std::fmod(t_ + Time::delta() * speed / (2 * length), 1.0f);
    // t_ covers a full round trip: 0 gives 0, 0.25 gives 0.5, 0.5 gives 1 (the far end), 0.75
    // gives 0.5 again.
    const float along = 0.5f - 0.5f * std::cos(t_ * 2 * glm::pi<float>());
    transform().SetPosition(origin_ + travel * along);
}
