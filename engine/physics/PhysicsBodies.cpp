// Rigid bodies in the Bullet world: shapes, mass, flags and poses kept in step with the components.
#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Content authors damping as "drag per second" (v' = v / (1 + drag·dt)); Bullet wants the fraction
// of velocity lost per second.
float BulletDamping(float drag) {
    if (!(drag > 0)) return 0;
    constexpr float dt = 0.02f;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

// Floors on the damping of jointed parts: a limp body loses most of its spin within a second.
constexpr float kChainLinearDamping = 0.05f;
constexpr float kChainAngularDamping = 0.85f;

float Volume(const ShapeKey& k) {
    constexpr float pi = 3.14159265f;
    switch (static_cast<Collider::Kind>(k.kind)) {
        case Collider::Kind::Box:
            return 8 * k.dims.x * k.dims.y * k.dims.z;
        case Collider::Kind::Sphere:
            return 4.0f / 3 * pi * k.dims.x * k.dims.x * k.dims.x;
        case Collider::Kind::Capsule: {
            float r = k.dims.x;
            return pi * r * r * (k.dims.y - 2 * r) + 4.0f / 3 * pi * r * r * r;
        }
    }
    return 0;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent())
        ++d;
    return d;
}

}  // namespace

// ---- bodies

void PhysicsSystem::Add(Rigidbody& rb) {
    if (rb.body_) return;
    auto b = std::make_unique<Body>();
    b->system = this;
    b->owner = &rb;
    b->seq = ++d_->nextSeq;
    b->depth = Depth(rb.transform());
    b->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, b->compound.get(), btVector3(1, 1, 1));
    ci.m_startWorldTransform = ObjectPose(rb.transform());
    b->rb = std::make_unique<btRigidBody>(ci);
    b->rb->setUserIndex(kBodyObject);
    b->rb->setUserPointer(b.get());
    b->rb->setFlags(b->rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->rb->setSleepingThresholds(0.3f, 0.5f);
    b->lastPos = rb.transform().position();
    b->lastRot = rb.transform().rotation();
    rb.body_ = b.get();
    d_->bodies.push_back(std::move(b));
    d_->attachDirty = true;
    SyncBody(rb);
    if (!rb.isKinematic) {
        rb.body_->rb->setLinearVelocity(ToBt(rb.pendingVelocity_));
        rb.body_->rb->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    }
    rb.pendingVelocity_ = rb.pendingAngularVelocity_ = vec3(0);
}

void PhysicsSystem::Remove(Rigidbody& rb) {
    Body* b = rb.body_;
    if (!b) return;
    DropJoints(*b);
    if (b->inWorld) d_->world.removeRigidBody(b->rb.get());
    b->inWorld = false;
    rb.pendingVelocity_ = ToVec(b->rb->getLinearVelocity());
    std::vector<Shape*> own = b->solids;
    own.insert(own.end(), b->triggers.begin(), b->triggers.end());
    b->solids.clear();
    b->triggers.clear();
    // The next sync (every query and step starts with one) gives them to an ancestor body or makes
    // them static. No Transform is read here: this also runs while objects are torn down.
    for (Shape* s : own) {
        s->body = nullptr;
        s->child = -1;
        if (s->objectInWorld) d_->world.removeCollisionObject(s->object.get());
        s->objectInWorld = false;
    }
    rb.body_ = nullptr;
    auto it = std::find_if(d_->bodies.begin(), d_->bodies.end(), [b](auto& p) { return p.get() == b; });
    if (it != d_->bodies.end()) {
        if (size_t(it - d_->bodies.begin()) < d_->inOrder) --d_->inOrder;
        d_->bodies.erase(it);
    }
    d_->attachDirty = true;
}

void PhysicsSystem::Reattach() {
    d_->attachDirty = false;
    for (auto& s : d_->shapes) {
        Body* target = FindBody(*s->owner);
        if (target != s->body || (!s->objectInWorld && s->child < 0)) Attach(*s, target);
    }
}

void PhysicsSystem::RebuildBody(Body& b) {
    // Joint frames are relative to the centre of mass, which moves with the shapes.
    DropJoints(b);
    ClearBodyShapes(*d_, b);
    btTransform obj = ObjectPose(b.owner->transform());
    btTransform inv = obj.inverse();
    std::vector<btTransform> locals;
    float total = 0;
    vec3 com(0);
    for (Shape* s : b.solids) {
        // A collider that just became a trigger leaves the compound in its own sync; until then it
        // is built as the solid it was.
        bool trigger = s->key.trigger;
        s->key = KeyOf(*s->owner);
        s->key.trigger = trigger;
        s->shape = MakeShape(s->key);
        btTransform local = inv * ShapePose(*s->owner, s->key);
        locals.push_back(local);
        float v = std::max(Volume(s->key), 1e-9f);
        total += v;
        com += v * ToVec(local.getOrigin());
    }
    b.com = total > 0 ? com / total : vec3(0);
    b.minExtent = 1e9f;
    for (size_t i = 0; i < b.solids.size(); ++i) {
        btTransform local = locals[i];
        local.setOrigin(local.getOrigin() - ToBt(b.com));
        b.compound->addChildShape(local, b.solids[i]->shape.get());
        b.solids[i]->child = static_cast<int>(i);
        b.minExtent = std::min(b.minExtent, MinHalfExtent(b.solids[i]->key));
    }
    // One collider centred on the body: give Bullet the convex shape itself, which its continuous
    // collision handles (it skips compounds).
    btCollisionShape* shape = b.compound.get();
    if (b.solids.size() == 1 && std::abs(b.compound->getChildTransform(0).getRotation().w()) > 1 - 1e-6f)
        shape = b.solids.front()->shape.get();
    b.rb->setCollisionShape(shape);
    for (Shape* s : b.triggers)
        b.minExtent = std::min(b.minExtent, MinHalfExtent(s->key));
    if (b.minExtent > 1e8f) b.minExtent = 0.05f;
    b.hasSolids = !b.solids.empty();
    if (!b.solids.empty()) {
        b.rb->setFriction(b.solids.front()->owner->friction);
        b.rb->setRestitution(b.solids.front()->owner->bounciness);
        // Round shapes would otherwise roll on forever on a flat floor.
        b.rb->setRollingFriction(0.02f);
        b.rb->setSpinningFriction(0.02f);
    }
    btTransform pose = obj * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
    b.rb->setWorldTransform(pose);
    b.rb->setInterpolationWorldTransform(pose);
    b.shapesDirty = false;
    b.applied = false;
}

void PhysicsSystem::ApplyFields(Body& b) {
    Rigidbody& r = *b.owner;
    if (b.shapesDirty) RebuildBody(b);
    btRigidBody& rb = *b.rb;
    float mass = r.mass > 0 ? r.mass : 1e-3f;
    if (!b.applied || !b.inWorld || b.kinematic != r.isKinematic || b.mass != mass) {
        if (b.inWorld) d_->world.removeRigidBody(&rb);
        bool wasKinematic = b.applied && b.kinematic;
        if (r.isKinematic) {
            rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb.setMassProps(0, btVector3(0, 0, 0));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            btVector3 inertia(0, 0, 0);
            if (b.hasSolids) {
                b.rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
                // Thin limbs have almost no inertia about their long axis and spin up on the
                // smallest push from a joint; a floor on each axis keeps chains calm.
                float floor = 0.3f * inertia.maxAxis() > 0 ? 0.3f * inertia[inertia.maxAxis()] : 0.0f;
                inertia.setMax(btVector3(floor, floor, floor));
            } else {
                float r2 = b.minExtent * b.minExtent;
                inertia = btVector3(1, 1, 1) * (0.4f * mass * r2);
            }
            rb.setMassProps(mass, inertia);
            if (wasKinematic) {
                // Velocity Bullet derived from the animated motion is not the body's own.
                rb.setLinearVelocity(btVector3(0, 0, 0));
                rb.setAngularVelocity(btVector3(0, 0, 0));
            }
            rb.forceActivationState(ACTIVE_TAG);
            rb.setDeactivationTime(0);
        }
        rb.updateInertiaTensor();
        if (r.isKinematic)
            d_->world.addRigidBody(&rb, kKinematic, kDynamic | kTrigger);
        else
            d_->world.addRigidBody(&rb, kDynamic, b.hasSolids ? kAll : 0);
        b.inWorld = true;
        b.kinematic = r.isKinematic;
        b.mass = mass;
        b.gravity = !r.useGravity;  // force the gravity update below
        b.constraints = -1;
        b.drag = b.angularDrag = -1;
    }
    if (b.gravity != r.useGravity || !b.applied) {
        rb.setGravity(r.useGravity ? ToBt(d_->gravity) : btVector3(0, 0, 0));
        b.gravity = r.useGravity;
        if (r.useGravity) rb.activate(true);
    }
    if (b.drag != r.drag || b.angularDrag != r.angularDrag) {
        float lin = BulletDamping(r.drag), ang = BulletDamping(r.angularDrag);
        if (b.jointed) {
            lin = std::max(lin, kChainLinearDamping);
            ang = std::max(ang, kChainAngularDamping);
        }
        rb.setDamping(lin, ang);
        b.drag = r.drag;
        b.angularDrag = r.angularDrag;
    }
    if (b.constraints != r.constraints) {
        int c = r.constraints;
        auto f = [c](int bit) { return (c & bit) ? 0.0f : 1.0f; };
        rb.setLinearFactor(btVector3(f(FreezePositionX), f(FreezePositionY), f(FreezePositionZ)));
        rb.setAngularFactor(btVector3(f(FreezeRotationX), f(FreezeRotationY), f(FreezeRotationZ)));
        rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
        rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
        b.constraints = c;
    }
    if (b.hasSolids && !b.kinematic) {
        // Bullet's own sweep keeps small solid bodies from tunnelling through thin walls.
        rb.setCcdMotionThreshold(b.minExtent);
        rb.setCcdSweptSphereRadius(b.minExtent * 0.9f);
    } else {
        rb.setCcdMotionThreshold(0);
    }
    b.applied = true;
}

void PhysicsSystem::SyncPose(Body& b) {
    const Transform& t = b.owner->transform();
    vec3 p = t.position();
    quat q = t.rotation();
    if (p == b.lastPos && q == b.lastRot) return;
    btTransform pose = btTransform(ToBt(q), ToBt(p)) * btTransform(btQuaternion::getIdentity(), ToBt(b.com));
    b.rb->setWorldTransform(pose);
    // Kinematic bodies keep their old interpolation pose so the step derives their velocity.
    if (!b.kinematic) {
        b.rb->setInterpolationWorldTransform(pose);
        b.rb->activate(true);
    }
    if (b.inWorld) d_->world.updateSingleAabb(b.rb.get());
    b.lastPos = p;
    b.lastRot = q;
}

void PhysicsSystem::SyncBody(Rigidbody& rb) {
    if (!rb.body_) return;
    if (d_->attachDirty) Reattach();
    ApplyFields(*rb.body_);
    SyncPose(*rb.body_);
}

}  // namespace engine
