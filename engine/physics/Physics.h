#pragma once
#include <limits>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// What a ray or sweep test hit.
struct RaycastHit {
    vec3 point{0};
    /// Surface normal at the point, unit length, facing the caster.
    vec3 normal{0};
    /// From the origin to the point (for sweeps: how far the sphere's centre travelled).
    float distance = 0;
    /// Valid within the current call only; hold a Ref<Collider> beyond it.
    Collider* collider = nullptr;

    /// The Rigidbody the hit collider belongs to, or null.
    Rigidbody* rigidbody() const;
    /// The hit collider's Transform (null when nothing was hit).
    Transform* transform() const;
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Scene queries against the current world's physics. Triggers, disabled colliders and colliders of
/// inactive objects are never hit. A ray that starts inside a collider does not hit that collider.
/// Safe to call from any callback, including OnTriggerEnter; the scene as it stands now is queried.
class Physics {
  public:
    /// Nearest hit along the ray within maxDistance (unlimited by default); false when none.
    /// `direction` need not be unit length.
    static bool Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance = kInfinity);
    /// Whether anything lies along the ray within maxDistance.
    static bool Raycast(vec3 origin, vec3 direction, float maxDistance = kInfinity);
    /// Every hit along the ray, nearest first, one per collider.
    static std::vector<RaycastHit> RaycastAll(vec3 origin, vec3 direction, float maxDistance = kInfinity);
    /// The nearest collider along an unlimited ray, triggers included: for tools that select what is
    /// under the pointer (the inspector). The game's own queries above never see triggers.
    static bool Pick(vec3 origin, vec3 direction, RaycastHit& hit);
    /// Sweeps a sphere of `radius` from origin along direction; nearest hit. A sphere that starts
    /// overlapping a collider does not hit it.
    static bool SphereCast(vec3 origin, float radius, vec3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity);
    /// Colliders (triggers included) whose shape overlaps the sphere.
    static std::vector<Collider*> OverlapSphere(vec3 center, float radius);
    /// Gravity of the current world, metres per second² (default 0, −9.81, 0).
    static vec3 gravity();
    static void SetGravity(vec3 g);
};

}  // namespace engine
