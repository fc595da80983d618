/*
 * Sets up and tears down the Bullet world, maps Bullet objects back to bodies and colliders, and
 * runs the fixed step. FixedStep takes the scene's poses into Bullet, advances it once, writes the
 * moved bodies back to their Transforms, and only then settles chains, sweeps bodies and collects
 * contacts. A Transform change count remembered after each sync and step lets queries skip a sync
 * when nothing has moved. Bullet objects carry a user index that says whether their user pointer
 * is a Body or a Shape, and the lookups and the pair filter depend on that tag.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace physics_detail {

WorldData::WorldData() {
    world.setGravity(ToBt(gravity));
    // An installed filter replaces Bullet's own group and mask test, so needBroadphaseCollision
    // has to make that test itself.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Ragdoll chains of a dozen parts need more solver iterations than Bullet's default 10.
    world.getSolverInfo().m_numIterations = 20;
}

WorldData::~WorldData() = default;

Body* WorldData::BodyOf(const btCollisionObject* o) const {
    // The tag is checked before the cast, because the user pointer alone does not tell a Body from
    // a Shape.
    return o && o->getUserIndex() == kBodyObject ? static_cast<Body*>(o->getUserPointer()) : nullptr;
}

Shape* WorldData::ShapeOf(const btCollisionObject* o, int childIndex) const {
    if (!o) return nullptr;
    if (o->getUserIndex() == kShapeObject) return static_cast<Shape*>(o->getUserPointer());
    Body* b = BodyOf(o);
    if (!b || b->solids.empty()) return nullptr;
    // Child indices are positions in solids, so the compound must keep the same order. An index
    // out of range, such as -1, falls back to the first solid: with three solids, 2 gives the last
    // and -1 the first.
    if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return b->solids.front();
    return b->solids[static_cast<size_t>(childIndex)];
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    struct Info {
        bool trigger = false, dynamic = false;
        Body* body = nullptr;
    };
    auto info = [](btBroadphaseProxy* p) {
        Info i;
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        if (o->getUserIndex() == kBodyObject) {
            i.body = static_cast<Body*>(o->getUserPointer());
            // A kinematic body counts as not dynamic here, so it needs a trigger on one side to
            // form a pair.
            i.dynamic = !o->isStaticOrKinematicObject();
        } else if (o->getUserIndex() == kShapeObject) {
            auto* s = static_cast<Shape*>(o->getUserPointer());
            i.trigger = s->IsTrigger();
            i.body = s->body;
        }
        return i;
    };
    Info a = info(p0), b = info(p1);
    // Colliders of one body never pair with each other, nor a body with its own triggers.
    if (a.body && a.body == b.body) return false;
    if (a.dynamic || b.dynamic) return true;
    // With nothing dynamic, a pair is kept only for a trigger report: a kinematic body and a lone
    // trigger pass, two triggers without bodies do not.
    return (a.trigger || b.trigger) && (a.body || b.body);
}

}  // namespace physics_detail

// The deactivation time is a Bullet global, so it applies to every Bullet world in the process.
PhysicsSystem::PhysicsSystem() : d_(std::make_unique<WorldData>()) {
    // Bodies fall asleep after 0.8 s below the sleep thresholds (Bullet's default is two seconds).
    gDeactivationTime = 0.8f;
}

// Constraints go first because they refer to the bodies. Clearing the back pointers keeps
// components that outlive the system from reaching freed data.
PhysicsSystem::~PhysicsSystem() {
    for (auto& j : d_->joints) {
        if (j->constraint) d_->world.removeConstraint(j->constraint.get());
        j->owner->data_ = nullptr;
    }
    for (auto& b : d_->bodies) {
        if (b->inWorld) d_->world.removeRigidBody(b->rb.get());
        b->owner->body_ = nullptr;
    }
    for (auto& s : d_->shapes) {
        if (s->objectInWorld) d_->world.removeCollisionObject(s->object.get());
        s->owner->shape_ = nullptr;
    }
}

PhysicsSystem* PhysicsSystem::current() {
    return World::exists() ? World::current().GetSystem<PhysicsSystem>() : nullptr;
}

vec3 PhysicsSystem::gravity() const {
    return d_->gravity;
}

// The value is held twice: d_->gravity answers gravity(), while the Bullet world has its own copy.
void PhysicsSystem::SetGravity(vec3 g) {
    d_->gravity = g;
    d_->world.setGravity(ToBt(g));
    for (auto& b : d_->bodies)
        b->applied = false;
}

int PhysicsSystem::collisionObjectCount() const {
    return d_->world.getNumCollisionObjects();
}
void* PhysicsSystem::bulletWorld() const {
    return &d_->world;
}

// Also null when the Rigidbody has no body in the system; Attach then places the collider as an
// object of its own.
Body* PhysicsSystem::FindBody(const Collider& c) const {
    Rigidbody* rb = c.attachedRigidbody();
    return rb ? rb->body_ : nullptr;
}

// Attachments are settled first, since the later steps work on each shape's current body. Joints
// come last, once bodies and colliders have been brought up to date.
void PhysicsSystem::SyncTransforms() {
    if (d_->attachDirty) Reattach();
    for (auto& b : d_->bodies) {
        ApplyFields(*b);
        SyncPose(*b);
    }
    for (auto& s : d_->shapes)
        SyncShape(*s);
    ConnectJoints();
    syncedChanges_ = Transform::changeCount();
}

void PhysicsSystem::SyncForQuery() {
    // syncedChanges_ starts at ~0, so the first query does a full sync.
    if (!autoSyncTransforms) return;
    // Ray tests come in bursts between moves; only a moved transform or a new attachment needs it.
    if (!d_->attachDirty && syncedChanges_ == Transform::changeCount()) return;
    SyncTransforms();
}

// ---- the step

void PhysicsSystem::WriteBack() {
    // The bodies added since the last write-back move into place one by one: the stable order
    // by depth a full sort would give, without sorting every body each time a shot adds one.
    auto& bodies = d_->bodies;
    // Bodies before inOrder are already sorted. With depths 0, 1, 2 and a new 1, upper_bound finds
    // the place before the 2 and the rotate yields 0, 1, 1, 2, the newcomer after its equal.
    for (size_t i = d_->inOrder; i < bodies.size(); ++i) {
        const int depth = bodies[i]->depth;
        const auto at = std::upper_bound(bodies.begin(), bodies.begin() + std::ptrdiff_t(i), depth,
                                         [](int d, const std::unique_ptr<Body>& x) { return d < x->depth; });
        std::rotate(at, bodies.begin() + std::ptrdiff_t(i), bodies.begin() + std::ptrdiff_t(i) + 1);
    }
    d_->inOrder = bodies.size();
    // Lower depths are written first, since moving a parent Transform afterwards would carry an
    // already placed child along.
    for (auto& b : d_->bodies) {
        // Sleeping bodies have not moved, and skipping them leaves their Transforms unchanged.
        if (b->kinematic || !b->inWorld || !b->rb->isActive()) continue;
        const btTransform& pose = b->rb->getWorldTransform();
        // Bullet's origin is the centre of mass, so the rotated offset is taken off: com (0,1,0)
        // with no rotation and a pose at (0,5,0) puts the Transform at (0,4,0).
        btVector3 origin = pose.getOrigin() - pose.getBasis() * ToBt(b->com);
        Transform& t = b->owner->transform();
        t.SetPositionAndRotation(ToVec(origin), glm::normalize(ToQuat(pose.getRotation())));
        // Read back from the Transform instead of reusing the values set, so any rounding in the
        // write is included.
        b->lastPos = t.position();
        b->lastRot = t.rotation();
    }
}

void PhysicsSystem::FixedStep(float dt) {
    SyncTransforms();
    // Must run after the sync and before the step, so it holds where each body's centre was before
    // Bullet moved it.
    for (auto& b : d_->bodies)
        b->prevCenter = b->rb->getWorldTransform().getOrigin();
    d_->stepping = true;
    // One step of exactly dt: the engine owns the fixed-step clock.
    d_->world.stepSimulation(dt, 0, dt);
    d_->stepping = false;
    WriteBack();
    syncedChanges_ = Transform::changeCount();  // the poses just written are Bullet's own
    SettleChains(dt);
    // Shared by all the sweeps and then by CollectContacts; keyed by pair, so a pair has one entry
    // for the step.
    std::map<uint64_t, ContactPair> now;
    for (auto& b : d_->bodies)
        Sweep(*b, dt, now);
    CollectContacts(now);
}

}  // namespace engine
