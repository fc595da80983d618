/*
 * Forwards the component's calls to the Bullet body that PhysicsSystem creates while it is
 * enabled. Without a body, velocities go to the pending fields instead. With one, the setters and
 * pushes first call SyncBody, so that fields edited just before take effect, then stop if the body
 * is kinematic, and otherwise change Bullet and wake the body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

using namespace physics_detail;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (body_) body_->system->Remove(*this);
}

void Rigidbody::Describe(Fields<Rigidbody>& f) {
    f.Field("mass", &Rigidbody::mass);
    f.Field("drag", &Rigidbody::drag);
    f.Field("angularDrag", &Rigidbody::angularDrag);
    f.Field("useGravity", &Rigidbody::useGravity);
    f.Field("isKinematic", &Rigidbody::isKinematic);
    f.Field("constraints", &Rigidbody::constraints);
    f.Field("continuous", &Rigidbody::continuous);
}

void Rigidbody::OnEnable() {
    if (auto* sys = object().world().GetSystem<PhysicsSystem>()) sys->Add(*this);
}

void Rigidbody::OnDisable() {
    if (body_) body_->system->Remove(*this);
}

vec3 Rigidbody::velocity() const {
    if (!body_) return pendingVelocity_;
    return ToVec(body_->rb->getLinearVelocity());
}

void Rigidbody::SetVelocity(vec3 v) {
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    // Must come before the kinematic test, which would otherwise use the state from before an edit
    // of isKinematic.
    body_->system->SyncBody(*this);
    if (body_->kinematic) return;
    // The linear factor cancels motion on frozen axes, since Bullet's setter does not apply it.
    body_->rb->setLinearVelocity(ToBt(v) * body_->rb->getLinearFactor());
    // Setting zero does not wake a sleeping body, which is at rest anyway.
    if (glm::dot(v, v) > 0) body_->rb->activate(true);
}

vec3 Rigidbody::angularVelocity() const {
    if (!body_) return pendingAngularVelocity_;
    return ToVec(body_->rb->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(vec3 w) {
    if (!body_) {
        pendingAngularVelocity_ = w;
        return;
    }
    body_->system->SyncBody(*this);
    if (body_->kinematic) return;
    body_->rb->setAngularVelocity(ToBt(w) * body_->rb->getAngularFactor());
    if (glm::dot(w, w) > 0) body_->rb->activate(true);
}

void Rigidbody::AddForce(vec3 force, ForceMode mode) {
    // Keeps the division and scaling below finite when mass is zero or negative.
    float m = mass > 0 ? mass : 1e-3f;
    if (!body_) {
        // Only the two instant modes can be kept as a velocity; Force and Acceleration need a step
        // to act over and are dropped.
        if (mode == ForceMode::Impulse) pendingVelocity_ += force / m;
        if (mode == ForceMode::VelocityChange) pendingVelocity_ += force;
        return;
    }
    body_->system->SyncBody(*this);
    if (body_->kinematic) return;
    btRigidBody& rb = *body_->rb;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again: at mass 2, an acceleration of 3 becomes a force of
            // 6 and comes out as 3.
            rb.applyCentralForce(f * m);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddForceAtPosition(vec3 force, vec3 worldPoint, ForceMode mode) {
    // Without a body there is no centre of mass to measure from, so only the linear part is kept.
    if (!body_) return AddForce(force, mode);
    body_->system->SyncBody(*this);
    if (body_->kinematic) return;
    btRigidBody& rb = *body_->rb;
    float m = mass > 0 ? mass : 1e-3f;
    // Lever arm from the centre of mass. An arm of (1,0,0) and a force of (0,0,10) give a torque
    // of (0,-10,0); a force through the centre gives none.
    btVector3 rel = ToBt(worldPoint) - rb.getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    // Bullet scales the turning part by the linear locks; a body frozen in place still turns.
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            rb.applyTorque(rel.cross(f));
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(f * m);
            rb.applyTorque(rel.cross(f * m));
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            rb.applyTorqueImpulse(rel.cross(f));
            break;
        case ForceMode::VelocityChange:
            // Scaled by mass so that the linear change is the given vector: at mass 2, a change of
            // 3 is an impulse of 6.
            rb.applyCentralImpulse(f * m);
            rb.applyTorqueImpulse(rel.cross(f * m));
            break;
    }
    rb.activate(true);
}

void Rigidbody::AddTorque(vec3 torque, ForceMode mode) {
    // Without a body the torque is dropped, in every mode.
    if (!body_) return;
    body_->system->SyncBody(*this);
    if (body_->kinematic) return;
    btRigidBody& rb = *body_->rb;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration. Bullet stores the inverse tensor, so
            // inverting it gives the world-space inertia.
            rb.applyTorque(rb.getInvInertiaTensorWorld().inverse() * t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    rb.activate(true);
}

vec3 Rigidbody::position() const {
    return transform().position();
}

bool Rigidbody::IsSleeping() const {
    // Kinematic bodies and disabled ones count as awake.
    return body_ && !body_->kinematic && body_->rb->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (body_) body_->rb->activate(true);
}

}  // namespace engine
