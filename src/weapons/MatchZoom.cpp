#include "weapons/MatchZoom.h"

#include <cmath>

#include "engine/content/Types.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MatchZoom);

namespace {

// Fields of view are kept inside (0, 180): a tangent there is finite and positive.
float Clamped(float fov) {
    return glm::clamp(fov, 0.01f, 179.0f);
}

float HalfTan(float fov) {
    return std::tan(glm::radians(Clamped(fov)) * 0.5f);
}

}  // namespace

void MatchZoom::Describe(Fields<MatchZoom>& f) {
    f.Field("source", &MatchZoom::source);
    f.Field("sourceRestFov", &MatchZoom::sourceRestFov);
    f.Field("restFov", &MatchZoom::restFov);
}

float MatchZoom::Matching(float sourceFov) const {
    // Magnification is the ratio of the half-angle tangents, not of the angles.
    const float t = HalfTan(restFov) * HalfTan(sourceFov) / HalfTan(sourceRestFov);
    return glm::degrees(2 * std::atan(t));
}

void MatchZoom::OnLateUpdate() {
    Camera* own = GetComponent<Camera>();
    if (!own || !source) return;
    own->fieldOfView = Matching(source->fieldOfView);
}
