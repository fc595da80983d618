#include "engine/physics/Joint.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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

namespace {

void Ignore(JointData& j, Body* x, Body* y) {
    if (!x || !y || x == y) return;
    x->rb->setIgnoreCollisionCheck(y->rb.get(), true);
    y->rb->setIgnoreCollisionCheck(x->rb.get(), true);
    j.ignored.emplace_back(x->rb.get(), y->rb.get());
}

void Unignore(JointData& j) {
    for (auto [x, y] : j.ignored) {
        x->setIgnoreCollisionCheck(y, false);
        y->setIgnoreCollisionCheck(x, false);
    }
    j.ignored.clear();
}

}  // namespace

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
    Unignore(*d);
    if (d->constraint) d_->world.removeConstraint(d->constraint.get());
    j.data_ = nullptr;
    auto it = std::find_if(d_->joints.begin(), d_->joints.end(), [d](auto& p) { return p.get() == d; });
    if (it != d_->joints.end()) d_->joints.erase(it);
}

void PhysicsSystem::DropJoints(Body& b) {
    // Pairs that other joints stopped from colliding may name this body as the third party.
    btCollisionObject* gone = b.rb.get();
    for (auto& j : d_->joints)
        std::erase_if(j->ignored, [gone](auto& p) {
            if (p.first != gone && p.second != gone) return false;
            p.first->setIgnoreCollisionCheck(p.second, false);
            p.second->setIgnoreCollisionCheck(p.first, false);
            return true;
        });
    for (auto& j : d_->joints)
        if (j->constraint && (j->a == &b || j->b == &b)) {
            Unignore(*j);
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
            // A lower relaxation keeps a limb resting against its limit from bouncing off it.
            h->setLimit(j.lowLimit * kRad, j.highLimit * kRad, 0.9f, 0.3f, 0.5f);
            return h;
        }
        case Joint::Type::Fixed:
            return std::make_unique<btFixedConstraint>(a, b, inA, inB);
        case Joint::Type::ConeTwist:
            break;
    }
    auto c = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
    // swing1 is about the frame's Z axis and swing2 about its Y axis in Bullet's convention.
    c->setLimit(j.swing2Limit * kRad, j.swing1Limit * kRad, j.twistLimit * kRad, 1.0f, 0.3f, 0.5f);
    return c;
}

}  // namespace

namespace {
// A limp chain whose every part has stayed within this distance of one spot for this long is put to
// sleep: light limbs keep twitching at the joint limits long after the body has come to rest (fast
// but going nowhere), and Bullet's own sleep test, on speeds, would keep the whole body awake.
constexpr float kRestDrift = 0.02f;
constexpr float kRestTime = 0.4f;
// Rate (per second) at which a joint takes out the relative spin of its two parts.
constexpr float kJointFriction = 5.0f;
}  // namespace

void PhysicsSystem::SettleChains(float dt) {
    if (d_->joints.empty()) return;
    // Joint friction: each joint takes a share of the parts' relative spin. Body damping cannot do
    // this job: a swinging limb carries its energy as the linear motion of its centre, and damping
    // that would slow every falling or flying body too. A body turning as one piece is untouched.
    const float share = 1 - std::exp(-kJointFriction * dt);
    for (auto& j : d_->joints) {
        if (!j->constraint) continue;
        btRigidBody& a = *j->a->rb;
        btRigidBody& b = *j->b->rb;
        if (!a.isActive() && !b.isActive()) continue;
        // Inertia about the joint, not the centre: a limb swings about its joint.
        btVector3 pivot = ToBt(j->owner->transform().TransformPoint(j->owner->anchor));
        auto inertia = [&pivot](const btRigidBody& r) {
            const btVector3& inv = r.getInvInertiaDiagLocal();
            float mean = (inv.x() + inv.y() + inv.z()) / 3;
            if (!(mean > 0) || !(r.getInvMass() > 0)) return 0.0f;
            return 1 / mean + (r.getCenterOfMassPosition() - pivot).length2() / r.getInvMass();
        };
        float ia = inertia(a), ib = inertia(b);
        float both = (ia > 0 && ib > 0) ? ia * ib / (ia + ib) : std::max(ia, ib);
        if (!(both > 0)) continue;
        btVector3 impulse = (a.getAngularVelocity() - b.getAngularVelocity()) * (share * both);
        if (ia > 0) a.applyTorqueImpulse(-impulse);
        if (ib > 0) b.applyTorqueImpulse(impulse);
    }
    // Chains are the connected sets of dynamic parts: union-find over the joints, in scratch
    // arrays the world keeps (this runs every step; maps would allocate every time).
    const uint64_t pass = ++d_->chainPasses;
    std::vector<Body*>& nodes = d_->chainNodes;
    std::vector<int>& up = d_->chainUp;
    nodes.clear();
    up.clear();
    auto slot = [&](Body* x) {
        if (x->chainPass != pass) {
            x->chainPass = pass;
            x->chainSlot = static_cast<int>(nodes.size());
            nodes.push_back(x);
            up.push_back(x->chainSlot);
        }
        return x->chainSlot;
    };
    auto find = [&up](int x) {
        while (up[static_cast<size_t>(x)] != x)
            x = up[static_cast<size_t>(x)] = up[static_cast<size_t>(up[static_cast<size_t>(x)])];
        return x;
    };
    for (auto& j : d_->joints) {
        if (!j->constraint || j->a->kinematic || j->b->kinematic) continue;
        const int a = slot(j->a), b = slot(j->b);
        up[static_cast<size_t>(find(a))] = find(b);
    }
    std::vector<char>& chainAtRest = d_->chainAtRest;
    chainAtRest.assign(nodes.size(), 1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        Body* body = nodes[i];
        btRigidBody& rb = *body->rb;
        btVector3 at = rb.getCenterOfMassPosition();
        if (!rb.isActive() || (at - body->restAnchor).length() > kRestDrift) {
            body->restAnchor = at;
            body->restTime = 0;
        } else {
            body->restTime += dt;
        }
        char& rest = chainAtRest[static_cast<size_t>(find(static_cast<int>(i)))];
        rest = rest && rb.isActive() && body->restTime >= kRestTime;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!chainAtRest[static_cast<size_t>(find(static_cast<int>(i)))]) continue;
        btRigidBody& rb = *nodes[i]->rb;
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.setActivationState(ISLAND_SLEEPING);
        nodes[i]->restTime = 0;
    }
}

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
        // Connected parts overlap at the joint; they must not push each other apart. Parts two
        // joints apart (forearm and chest, the two thighs) sit so close in a limp body that their
        // contacts fight the joints and the body never settles, so they do not collide either.
        d_->world.addConstraint(j->constraint.get(), true);
        for (auto& other : d_->joints) {
            if (!other->constraint || other.get() == j.get()) continue;
            if (other->a == b) Ignore(*j, a, other->b);  // a and its grandparent
            if (other->b == b) Ignore(*j, a, other->a);  // a and its siblings
            if (other->b == a) Ignore(*j, other->a, b);  // a's children and a's parent
        }
    }
}

}  // namespace engine
