#include "engine/physics/Joint.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

Joint::Joint() = default;

Joint::~Joint() {
    if (data_) data_->system->Remove(*this);
}

void Joint::Describe(Fields<Joint>& f) {
    f.Enum("type", &Joint::type,
           {{"coneTwist", Type::ConeTwist}, {"hinge", Type::Hinge}, {"fixed", Type::Fixed}});
    f.Field("connectedBody", &Joint::connectedBody);
    f.Field("anchor", &Joint::anchor);
    f.Field("axis", &Joint::axis);
    f.Field("swingAxis", &Joint::swingAxis);
    f.Field("twistLimit", &Joint::twistLimit);
    f.Field("swing1Limit", &Joint::swing1Limit);
    f.Field("swing2Limit", &Joint::swing2Limit);
    f.Field("lowLimit", &Joint::lowLimit);
    f.Field("highLimit", &Joint::highLimit);
}

void Joint::OnEnable() {
    if (auto* sys = object().world().GetSystem<PhysicsSystem>()) sys->Add(*this);
}

void Joint::OnDisable() {
    if (data_) data_->system->Remove(*this);
}

Rigidbody* Joint::otherBody() const {
    if (Rigidbody* rb = connectedBody.get()) return rb;
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* rb = t->object().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

bool Joint::isConnected() const {
    return data_ && data_->constraint;
}

void PhysicsSystem::Add(Joint& j) {
    if (j.data_) return;
    auto d = std::make_unique<JointData>();
    d->system = this;
    d->owner = &j;
    j.data_ = d.get();
    d_->joints.push_back(std::move(d));
}

void PhysicsSystem::Remove(Joint& j) {
    JointData* d = j.data_;
    if (!d) return;
    if (d->constraint) d_->world.removeConstraint(d->constraint.get());
    j.data_ = nullptr;
    auto it = std::find_if(d_->joints.begin(), d_->joints.end(), [d](auto& p) { return p.get() == d; });
    if (it != d_->joints.end()) d_->joints.erase(it);
}

void PhysicsSystem::DropJoints(Body& b) {
    for (auto& j : d_->joints)
        if (j->constraint && (j->a == &b || j->b == &b)) {
            d_->world.removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->a = j->b = nullptr;
        }
}

namespace {

// Orthonormal frame whose `first` column is `along` and whose next column is as near to `second`
// as possible.
btMatrix3x3 Frame(vec3 along, vec3 second, int first) {
    vec3 x = glm::length(along) > 1e-6f ? glm::normalize(along) : vec3(1, 0, 0);
    vec3 y = second - x * glm::dot(second, x);
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? vec3(0, 1, 0) - x * x.y : vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    vec3 z = glm::cross(x, y);
    vec3 cols[3];
    cols[first % 3] = x;
    cols[(first + 1) % 3] = y;
    cols[(first + 2) % 3] = z;
    return btMatrix3x3(cols[0].x, cols[1].x, cols[2].x, cols[0].y, cols[1].y, cols[2].y, cols[0].z, cols[1].z,
                       cols[2].z);
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& j, btRigidBody& a, btRigidBody& b) {
    const Transform& t = j.transform();
    constexpr float kRad = 3.14159265f / 180;
    // Bullet's cone twist twists about the frame's X axis; its hinge turns about Z.
    int first = j.type == Joint::Type::Hinge ? 2 : 0;
    btMatrix3x3 local = Frame(j.axis, j.swingAxis, first);
    btTransform world(btMatrix3x3(ToBt(t.rotation())) * local, ToBt(t.TransformPoint(j.anchor)));
    btTransform inA = a.getWorldTransform().inverse() * world;
    btTransform inB = b.getWorldTransform().inverse() * world;
    switch (j.type) {
        case Joint::Type::Hinge: {
            auto h = std::make_unique<btHingeConstraint>(a, b, inA, inB);
            h->setLimit(j.lowLimit * kRad, j.highLimit * kRad);
            return h;
        }
        case Joint::Type::Fixed:
            return std::make_unique<btFixedConstraint>(a, b, inA, inB);
        case Joint::Type::ConeTwist:
            break;
    }
    auto c = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
    // swing1 is about the frame's Z axis and swing2 about its Y axis in Bullet's convention.
    c->setLimit(j.swing2Limit * kRad, j.swing1Limit * kRad, j.twistLimit * kRad);
    return c;
}

}  // namespace

void PhysicsSystem::ConnectJoints() {
    for (auto& j : d_->joints) {
        if (j->constraint) continue;
        Rigidbody* own = j->owner->GetComponent<Rigidbody>();
        Rigidbody* other = j->owner->otherBody();
        if (!own || !other || !own->body_ || !other->body_ || own == other) continue;
        Body* a = own->body_;
        Body* b = other->body_;
        if (a->shapesDirty || !a->applied) ApplyFields(*a);
        if (b->shapesDirty || !b->applied) ApplyFields(*b);
        j->constraint = MakeConstraint(*j->owner, *a->rb, *b->rb);
        j->a = a;
        j->b = b;
        // Jointed chains never quite stop jittering at the strict thresholds loose bodies use; these
        // are Bullet's ragdoll values.
        for (Body* x : {a, b}) {
            x->rb->setSleepingThresholds(1.6f, 2.5f);
            x->jointed = true;
            x->drag = -1;  // re-apply damping with the ragdoll floor
        }
        // Connected parts overlap at the joint; they must not push each other apart.
        d_->world.addConstraint(j->constraint.get(), true);
    }
}

}  // namespace engine
