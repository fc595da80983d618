#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace physics_detail {
struct Body;
}

/// How AddForce interprets its vector.
enum class ForceMode {
    Force,           // newtons, applied over the next physics step (velocity += f / mass × dt)
    Impulse,         // mass × metres per second, at once (velocity += f / mass)
    VelocityChange,  // metres per second, at once, whatever the mass
    Acceleration,    // metres per second², over the next physics step, whatever the mass
};

/// Axis locks of a Rigidbody, combined as bits.
enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

/// A body simulated by the physics system. The colliders on its object and on descendants that
/// have no nearer Rigidbody make up its shape; without a collider it is a point mass.
///
/// Dynamic bodies write their pose to the object's Transform after every physics step; moving the
/// Transform of a dynamic body teleports it. Kinematic bodies follow their Transform and push
/// dynamic bodies out of the way, but forces do not move them.
///
/// The plain fields below may be changed at any time; the change reaches the simulation at the next
/// physics step, or at once when a method of this class is called (so `isKinematic = false;
/// AddForce(...)` pushes the now-dynamic body).
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;
    /// Linear and angular damping, per second (0: none).
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    /// RigidbodyConstraints bits.
    int constraints = FreezeNone;
    /// Sweeps the body from its previous to its new position each step so that it never passes
    /// through a thin collider or a trigger. Bodies moving more than their own size in one step are
    /// swept whatever this says.
    bool continuous = false;

    /// Linear velocity in world space, metres per second.
    vec3 velocity() const;
    void SetVelocity(vec3 v);
    /// Angular velocity in world space, radians per second.
    vec3 angularVelocity() const;
    void SetAngularVelocity(vec3 w);
    /// Pushes the body through its centre of mass. Ignored by kinematic bodies.
    void AddForce(vec3 force, ForceMode mode = ForceMode::Force);
    /// Pushes the body at a world point, which also makes it turn.
    void AddForceAtPosition(vec3 force, vec3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Turns the body (torque in newton-metres, or the matching impulse / velocity change).
    void AddTorque(vec3 torque, ForceMode mode = ForceMode::Force);
    /// World position of the body (its object's position once the step has written it back).
    vec3 position() const;
    /// True while the simulation has put the body to sleep (it moves again when touched or pushed).
    bool IsSleeping() const;
    void WakeUp();

    /// Sets the named RigidbodyConstraints bits on or off; for content and quick edits.
    void SetConstraints(int bits) { constraints = bits; }

    static void Describe(Fields<Rigidbody>& f);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsSystem;
    friend struct physics_detail::Body;
    physics_detail::Body* body_ = nullptr;  // owned by the PhysicsSystem while enabled
    vec3 pendingVelocity_{0};               // velocity set while not in a world
    vec3 pendingAngularVelocity_{0};
};

}  // namespace engine
