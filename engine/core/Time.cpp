/*
 * Reads the current World's clocks and sets their scale; apart from fixedDelta, the calls need a
 * World to exist.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::scale() {
    return World::current().timeScale;
}
void Time::SetScale(float s) {
    // A negative scale becomes 0, which stops game time while real time runs on.
    World::current().timeScale = s < 0 ? 0 : s;
}
float Time::delta() {
    World& w = World::current();
    return w.inFixedPhase() ? World::kFixedDelta : w.delta;
}
float Time::unscaledDelta() {
    return World::current().unscaledDelta;
}
float Time::now() {
    return World::current().now;
}
float Time::realNow() {
    return World::current().realNow;
}
float Time::fixedDelta() {
    return World::kFixedDelta;
}
long Time::frameCount() {
    return World::current().frameCount();
}

}  // namespace engine
