#include "weapons/TracerStreak.h"

#include <algorithm>

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(TracerStreak);

void TracerStreak::Describe(Fields<TracerStreak>& f) {
    f.Field("length", &TracerStreak::length);
    f.Field("width", &TracerStreak::width);
    f.Field("minDistance", &TracerStreak::minDistance);
}

// At creation: a bullet is placed before its callbacks run, and its first frame is drawn
// before any start step.
void TracerStreak::OnCreate() {
    start_ = transform().root()->position();
    Place();
}

void TracerStreak::OnLateUpdate() {
    Place();
}

void TracerStreak::Place() {
    const float flown = glm::distance(transform().root()->position(), start_);
    const float len = std::clamp(flown - minDistance, 0.0f, length);
    if (auto* line = GetComponent<LineRenderer>()) {
        // Forward is -z: the streak trails behind the bullet's head along +z.
        line->SetEnabled(len > 0);
        line->positions = {vec3(0), vec3(0, 0, len)};
        return;
    }
    if (auto* r = GetComponent<MeshRenderer>()) r->SetEnabled(len > 0);
    // Forward is -z: the streak trails behind the bullet's head along +z.
    transform().SetLocalScale(vec3(width, width, std::max(len, 0.001f)));
    transform().SetLocalPosition(vec3(0, 0, len * 0.5f));
}
