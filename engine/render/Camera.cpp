/*
 * Turns the camera's transform and lens fields into view and projection matrices and converts
 * between screen pixels and world space. Both conversions use the undisturbed view; the drawn view
 * alone adds the offsets.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine {

void Camera::Describe(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView);
    f.Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane);
    f.Field("clearColor", &Camera::clearColor);
    f.Enum("clearFlags", &Camera::clearFlags,
           {{"Sky", CameraClear::Sky},
            {"SolidColor", CameraClear::SolidColor},
            {"DepthOnly", CameraClear::DepthOnly}});
    f.Field("depth", &Camera::depth);
    f.Field("cullingMask", &Camera::cullingMask);
}

Camera* Camera::main() {
    if (!World::exists()) return nullptr;
    for (Camera* c : World::current().Live<Camera>())
        if (c->IsAlive() && c->object().IsAlive() && c->object().CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

mat4 Camera::worldToCameraMatrix() const {
    // Scale is ignored so a scaled parent never distorts the view.
    mat4 placement = glm::translate(mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(placement);
}

// The position offset is turned by the camera's rotation before it is added, and the rotation
// offset is multiplied on the right, so both act along the camera's own axes.
mat4 Camera::drawnWorldToCameraMatrix() const {
    const quat r = transform().rotation();
    mat4 placement = glm::translate(mat4(1), transform().position() + r * viewPositionOffset) *
                     glm::mat4_cast(r * viewRotationOffset);
    return glm::inverse(placement);
}

// Built from the same terms glm::perspective uses (tan of half the vertical angle, aspect), so
// a point on the ray projects back exactly onto the screen point it came from.
Ray Camera::ScreenPointToRay(vec3 screenPoint) const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float ndcX = 2 * screenPoint.x / w - 1;
    float ndcY = 2 * screenPoint.y / h - 1;
    float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // On an 800 x 600 screen with a 60 degree view, the corner (800, 600) gives ndc (1, 1), t =
    // 0.577 and local (0.770, 0.577, -1).
    vec3 local{ndcX * t * aspect(), ndcY * t, -1};
    quat r = transform().rotation();
    vec3 dir = glm::normalize(r * local);
    Ray ray;
    // local is not normalised and its z is -1, so scaling it by the near distance lands exactly on
    // the near plane, off-centre points included.
    ray.origin = transform().position() + r * (local * nearClipPlane);
    ray.direction = dir;
    return ray;
}

vec3 Camera::WorldToScreenPoint(vec3 worldPoint) const {
    vec4 view = worldToCameraMatrix() * vec4(worldPoint, 1);
    vec4 clip = projectionMatrix() * view;
    // Keeps the division finite for a point in the camera's own plane, where w is 0.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    vec2 ndc{clip.x / w, clip.y / w};
    return {(ndc.x + 1) * 0.5f * static_cast<float>(Screen::width()),
            (ndc.y + 1) * 0.5f * static_cast<float>(Screen::height()), -view.z};
}

void Camera::OnLiveChanged(bool live) {
    TrackLive(*this, live);
}

}  // namespace engine
