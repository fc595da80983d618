// Colliders in the Bullet world: compound children of their body, or collision objects of their own.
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

template <class T, class P>
void EraseOne(std::vector<T>& v, const P& p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}

}  // namespace
// ---- colliders

void PhysicsSystem::Add(Collider& c) {
    if (c.shape_) return;
    auto s = std::make_unique<Shape>();
    s->system = this;
    s->owner = &c;
    s->transform = &c.transform();
    s->ref = &c;
    s->seq = ++d_->nextSeq;
    s->key = KeyOf(c);
    s->shape = MakeShape(s->key);
    c.shape_ = s.get();
    Shape& shape = *s;
    d_->shapes.push_back(std::move(s));
    Attach(shape, FindBody(c));
}

void PhysicsSystem::Remove(Collider& c) {
    Shape* s = c.shape_;
    if (!s) return;
    Detach(*s);
    c.shape_ = nullptr;
    auto it = std::find_if(d_->shapes.begin(), d_->shapes.end(), [s](auto& p) { return p.get() == s; });
    if (it != d_->shapes.end()) d_->shapes.erase(it);
}

namespace physics_detail {

// Takes a body out of the world and empties its shape, so no Bullet object points at a collider
// shape that is about to go; the next sync rebuilds it. Reads no Transform (runs in teardown too).
void ClearBodyShapes(WorldData& d, Body& b) {
    if (b.inWorld) d.world.removeRigidBody(b.rb.get());
    b.inWorld = false;
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    b.rb->setCollisionShape(b.compound.get());
    b.shapesDirty = true;
}

}  // namespace physics_detail

void PhysicsSystem::Detach(Shape& s) {
    if (Body* b = s.body) {
        EraseOne(b->solids, &s);
        EraseOne(b->triggers, &s);
        if (s.child >= 0) {
            DropJoints(*b);
            ClearBodyShapes(*d_, *b);
        }
    }
    if (s.objectInWorld) d_->world.removeCollisionObject(s.object.get());
    s.objectInWorld = false;
    s.body = nullptr;
    s.child = -1;
}

void PhysicsSystem::Attach(Shape& s, Body* target) {
    Detach(s);
    s.body = target;
    if (target && !s.IsTrigger()) {
        target->solids.push_back(&s);
        target->shapesDirty = true;
        s.child = static_cast<int>(target->solids.size()) - 1;
        return;
    }
    if (target) {
        target->triggers.push_back(&s);
        target->shapesDirty = true;  // its size counts toward the body's sweeps
    }
    PlaceStandalone(s);
}

void PhysicsSystem::PlaceStandalone(Shape& s) {
    if (!s.object) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setUserIndex(kShapeObject);
        s.object->setUserPointer(&s);
    }
    btCollisionObject& o = *s.object;
    if (s.objectInWorld) d_->world.removeCollisionObject(&o);
    o.setCollisionShape(s.shape.get());
    o.setWorldTransform(ShapePose(*s.owner, s.key));
    o.setFriction(s.owner->friction);
    o.setRestitution(s.owner->bounciness);
    s.placed = s.owner->transform().localToWorld();
    if (s.IsTrigger()) {
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.forceActivationState(DISABLE_DEACTIVATION);
        d_->world.addCollisionObject(&o, kTrigger, kAll);
    } else {
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        d_->world.addCollisionObject(&o, kStatic, kDynamic | kTrigger);
    }
    s.objectInWorld = true;
}

void PhysicsSystem::SyncShape(Shape& s) {
    // The common case, checked first and cheaply: nothing moved, nothing was edited.
    if (s.child < 0 && s.transform->localToWorld() == s.placed && SameFields(*s.owner, s.key)) return;
    ShapeKey fields = FieldsOf(*s.owner);
    if (fields.trigger != s.key.trigger) {
        Detach(s);
        s.key = KeyOf(*s.owner);
        s.shape = MakeShape(s.key);
        Attach(s, FindBody(*s.owner));
        return;
    }
    if (s.child >= 0) {
        // A body's colliders take new sizes when the body rebuilds; their offsets stay as built.
        if (!fields.SameFields(s.key) && s.body) s.body->shapesDirty = true;
        return;
    }
    const mat4& m = s.owner->transform().localToWorld();
    bool moved = m != s.placed;
    if (!moved && fields.SameFields(s.key)) return;
    ShapeKey key = KeyOf(*s.owner);
    if (!key.SameSize(s.key)) {
        if (s.objectInWorld) d_->world.removeCollisionObject(s.object.get());
        s.objectInWorld = false;
        s.key = key;
        s.shape = MakeShape(key);
        PlaceStandalone(s);
        return;
    }
    s.key = key;
    s.object->setWorldTransform(ShapePose(*s.owner, s.key));
    s.placed = m;
    d_->world.updateSingleAabb(s.object.get());
}

}  // namespace engine
