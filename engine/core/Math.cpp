#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

quat EulerDegrees(vec3 d) {
    const vec3 r = glm::radians(d);
    const quat qx = glm::angleAxis(r.x, vec3(1, 0, 0));
    const quat qy = glm::angleAxis(r.y, vec3(0, 1, 0));
    const quat qz = glm::angleAxis(r.z, vec3(0, 0, 1));
    return qy * qx * qz;  // Z first, then X, then Y
}

namespace {
float Wrap360(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 359.9999f) w = 0;
    return w;
}
}  // namespace

vec3 ToEulerDegrees(quat q) {
    // Inverse of R = Ry * Rx * Rz: read x from the matrix's (1,2) term, then y and z.
    const mat4 m = glm::mat4_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: x is +-90 degrees; fold z into y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

quat LookRotation(vec3 dir, vec3 up) {
    const float len = glm::length(dir);
    if (len < 1e-6f) return quat(1, 0, 0, 0);
    const vec3 f = dir / len;
    vec3 u = glm::length(up) < 1e-6f ? kWorldUp : glm::normalize(up);
    if (std::abs(glm::dot(f, u)) > 0.9999f) u = std::abs(f.y) < 0.9f ? kWorldUp : vec3(0, 0, 1);
    // Forward is -Z, so the basis's Z axis points against f.
    const vec3 z = -f;
    const vec3 x = glm::normalize(glm::cross(u, z));
    const vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

quat Nlerp(quat a, quat b, float t) {
    t = Clamp01(t);
    if (glm::dot(a, b) < 0) b = -b;  // shorter arc
    const quat r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    const float len = glm::length(r);
    return len > 1e-9f ? r / len : b;
}

}  // namespace engine
