// Trigger contacts: found after each Bullet step (its manifolds plus our own sweeps of fast bodies),
// delivered in AfterFixedStep once per contact start.
#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

namespace {

// Gives one key for both orders of a pair: with sequence numbers 3 and 7, either call yields (7 <<
// 32) ^ 3. Keys stay distinct as long as sequence numbers fit in 32 bits.
uint64_t PairKey(const Shape& a, const Shape& b) {
    uint64_t lo = std::min(a.seq, b.seq), hi = std::max(a.seq, b.seq);
    return (hi << 32) ^ lo;
}

// The swap recurses at most once, since the comparison is strict. emplace keeps an entry that is
// already there, so a pair found by both a sweep and a manifold is stored once.
void AddPair(std::map<uint64_t, ContactPair>& out, Shape& a, Shape& b) {
    // The lower sequence number goes first, so delivery order does not depend on Bullet's pair order.
    if (b.seq < a.seq) return AddPair(out, b, a);
    out.emplace(PairKey(a, b), ContactPair{a.ref, b.ref});
}

// Every object the sweep crosses, not only the nearest: a trigger bullet touches all it passes.
struct SweepHits : btCollisionWorld::ConvexResultCallback {
    // Must be set before the sweep starts, because needsCollision dereferences it.
    const Body* self = nullptr;
    struct Hit {
        float fraction;
        const btCollisionObject* object;
        int child;
    };
    std::vector<Hit> hits;

    // The base test applies the group and mask filter. The rest keeps the body from hitting
    // itself, either through its rigid body or through a separate collision object of one of its
    // own shapes.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self->rb.get()) return false;
        if (o->getUserIndex() == kShapeObject && static_cast<const Shape*>(o->getUserPointer())->body == self)
            return false;
        return true;
    }
    // Returning 1 and leaving m_closestHitFraction alone keeps Bullet from cutting the sweep short
    // at this hit, so objects farther along are still reported.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({r.m_hitFraction, r.m_hitCollisionObject, child});
        return 1;
    }
};

}  // namespace

void PhysicsSystem::Sweep(Body& b, float dt, std::map<uint64_t, ContactPair>& now) {
    if (b.kinematic || !b.inWorld || !b.rb->isActive()) return;
    if (b.solids.empty() && b.triggers.empty()) return;
    btVector3 from = b.prevCenter, to = b.rb->getWorldTransform().getOrigin();
    float moved = (to - from).length();
    if (moved <= 0) return;
    (void)dt;
    // Slow bodies are left to the manifolds: with a minExtent of 0.05, a step of 0.04 is not swept
    // unless the body is marked continuous.
    if (!b.owner->continuous && moved <= b.minExtent) return;
    btSphereShape probe(std::max(b.minExtent, 0.005f));
    SweepHits hits;
    hits.self = &b;
    hits.m_collisionFilterGroup = kDynamic;
    hits.m_collisionFilterMask = kAll;
    btQuaternion id = btQuaternion::getIdentity();
    d_->world.convexSweepTest(&probe, btTransform(id, from), btTransform(id, to), hits);
    std::sort(hits.hits.begin(), hits.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
    for (auto& h : hits.hits) {
        Shape* other = d_->ShapeOf(h.object, h.child);
        if (!other || !other->ref) continue;
        Shape* mine = nullptr;
        // The first shape of the fitting kind stands for the whole body. Against a trigger a solid
        // is preferred; against a solid only a trigger of this body will do, as two solids make no
        // trigger contact.
        if (other->IsTrigger())
            mine = !b.solids.empty() ? b.solids.front() : b.triggers.front();
        else if (!b.triggers.empty())
            mine = b.triggers.front();
        if (mine) AddPair(now, *mine, *other);
    }
}

void PhysicsSystem::CollectContacts(std::map<uint64_t, ContactPair>& now) {
    btCollisionDispatcher& disp = d_->dispatcher;
    for (int i = 0; i < disp.getNumManifolds(); ++i) {
        btPersistentManifold* m = disp.getManifoldByIndexInternal(i);
        // Bullet also keeps points for shapes that are merely close, with a positive distance;
        // only a touching or overlapping point counts.
        const btManifoldPoint* touch = nullptr;
        for (int k = 0; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() <= 0) {
                touch = &m->getContactPoint(k);
                break;
            }
        if (!touch) continue;
        Shape* a = d_->ShapeOf(m->getBody0(), touch->m_index0);
        Shape* b = d_->ShapeOf(m->getBody1(), touch->m_index1);
        // A pair needs at least one trigger and at least one shape that belongs to a body.
        if (!a || !b || (!a->IsTrigger() && !b->IsTrigger()) || (!a->body && !b->body)) continue;
        AddPair(now, *a, *b);
    }
    // Only pairs absent from the previous set are queued: one present in steps 1, 2 and 4 but not
    // in 3 starts at 1 and again at 4. The comparison must come before touching is replaced.
    for (auto& [key, pair] : now)
        if (!d_->touching.count(key)) d_->starts.push_back(pair);
    d_->touching = std::move(now);
}

namespace {

bool Live(const Ref<Collider>& c) {
    Collider* x = c.get();
    return x && x->isActiveAndEnabled();
}

// OnTriggerEnter(other) to the components of self's object, and of its body's object when that is
// another one. Components added during the walk wait for the next contact.
void SendTo(const Ref<Collider>& self, const Ref<Collider>& other) {
    // References are gathered before any callback runs, since a callback may add or destroy
    // components and upset a walk over the live list.
    std::vector<Ref<Component>> targets;
    Object& obj = self->object();
    for (auto& c : obj.components())
        targets.emplace_back(c.get());
    if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->object() != &obj)
        for (auto& c : rb->object().components())
            targets.emplace_back(c.get());
    for (auto& t : targets) {
        if (!other || !self) return;
        Component* c = t.get();
        if (c && c->isActiveAndEnabled()) c->OnTriggerEnter(*other.get());
    }
}

}  // namespace

void PhysicsSystem::AfterFixedStep() {
    // The queue is taken out first, so callbacks cannot disturb the list being walked.
    std::vector<ContactPair> starts = std::move(d_->starts);
    d_->starts.clear();
    for (auto& p : starts) {
        if (!Live(p.a) || !Live(p.b)) continue;
        SendTo(p.a, p.b);
        // The first delivery may have destroyed or disabled either collider, in which case the
        // second is dropped.
        if (!Live(p.a) || !Live(p.b)) continue;
        SendTo(p.b, p.a);
    }
}

}  // namespace engine
