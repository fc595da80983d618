#pragma once
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

/// Linear RGBA in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    vec4 ToVec4() const { return {r, g, b, a}; }
    static Color From(vec4 v) { return {v.x, v.y, v.z, v.w}; }
};

inline constexpr vec3 kWorldUp{0, 1, 0};
inline constexpr vec3 kForward{0, 0, -1};  // an object's forward is its local -Z
inline constexpr vec3 kRight{1, 0, 0};

/// Rotation from Euler angles in degrees, applied Z, then X, then Y.
quat EulerDegrees(vec3 degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, inverse of EulerDegrees.
vec3 ToEulerDegrees(quat q);
/// Rotation whose forward (-Z) looks along dir with up as near to `up` as possible.
/// A zero dir gives the identity; dir parallel to up picks another up.
quat LookRotation(vec3 dir, vec3 up = kWorldUp);
/// Normalised linear interpolation along the shorter arc; t is clamped to [0, 1].
quat Nlerp(quat a, quat b, float t);
float Clamp01(float t);
/// a + b held inside the int range: counters stop at INT_MAX rather than wrap.
constexpr int AddSaturated(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace engine
