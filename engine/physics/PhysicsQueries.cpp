/*
 * Answers ray, sphere sweep and sphere overlap queries against the Bullet world and turns what
 * Bullet reports into RaycastHit records or collider lists. The PhysicsSystem queries start with
 * SyncForQuery, so the broadphase is up to date before Prepare reads its bounds. Callback structs
 * then map each Bullet object and child index back to a Shape through WorldData::ShapeOf and drop
 * the hits that do not count. Ray hits pass through MakeHit, which sharpens them on round shapes.
 * The static Physics functions at the end forward to the current system and report a miss or an
 * empty list when there is none.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

namespace {

// Leaves out the trigger group, so Bullet's filter skips trigger objects before any exact shape
// test.
constexpr int kSolidMask = kDynamic | kStatic | kKinematic;

// Every solid hit along a ray, one per collider; hits whose normal faces along the ray are exits
// from a collider the ray started in, which do not count.
struct RayHits : btCollisionWorld::RayResultCallback {
    const WorldData* d = nullptr;
    // Must be set before the test: its sign against a hit normal tells an entry from an exit.
    btVector3 dir;
    struct Hit {
        float fraction;
        btVector3 normal;
        Shape* shape;
    };
    std::vector<Hit> hits;
    bool closestOnly = true;
    bool triggers = false;

    // Bullet skips whatever lies beyond m_closestHitFraction. Rejected hits return it unchanged,
    // so a trigger or a destroyed collider never hides a solid behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound body Bullet stores the child index in m_triangleIndex; -1 means the
        // object has no parts.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Shape* s = d->ShapeOf(r.m_collisionObject, child);
        // Destroyed colliders stay in Bullet until the end of the frame; they are gone for queries.
        if (!s || (s->IsTrigger() && !triggers) || !s->ref) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // With dir (0,0,1), a normal of (0,0,-1) gives -1 and is an entry; (0,0,1) gives 1 and is
        // dropped.
        if (n.dot(dir) > 0 || r.m_hitFraction <= 0) return m_closestHitFraction;
        if (closestOnly) {
            // Lowering the closest fraction lets only nearer hits through afterwards, so replacing
            // the single entry leaves the nearest one.
            hits.assign(1, Hit{r.m_hitFraction, n, s});
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            return r.m_hitFraction;
        }
        // The closest fraction stays as it was, so colliders farther along are still reported, in
        // no particular order.
        hits.push_back(Hit{r.m_hitFraction, n, s});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;
    }
};

// Length that reaches past everything in the world from `origin` (an unlimited ray stays finite
// and precise this way).
float Reach(btDbvtBroadphase& bp, vec3 origin) {
    // Takes the farther of the two bounds on each axis, so it also holds for an origin outside the
    // world's box. Bounds of -10 to 10 seen from the centre give (10,10,10), a length of about
    // 17.3, and 18.3 is returned.
    btVector3 lo, hi;
    bp.getBroadphaseAabb(lo, hi);
    vec3 far = glm::max(glm::abs(ToVec(lo) - origin), glm::abs(ToVec(hi) - origin));
    return glm::length(far) + 1;
}

// Normalizes direction in place, so distances are in world units whatever its length: (0,3,4)
// becomes (0,0.6,0.8). The negated comparisons also reject NaN, which a plain `len <= 0` would let
// through.
bool Prepare(vec3 origin, vec3& direction, float& maxDistance, btDbvtBroadphase& bp) {
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0) || !std::isfinite(len)) return false;
    direction /= len;
    // An infinite length would make the ray's end NaN on each axis where the direction is zero.
    if (std::isinf(maxDistance)) maxDistance = Reach(bp, origin);
    return true;
}

// Exact entry of a ray (unit dir) into a sphere or capsule, or -1. Bullet's convex ray cast is good
// to about a centimetre on round shapes; the hit record should be exact.
float RoundEntry(vec3 o, vec3 d, const Shape& s, vec3& normal) {
    // A negative result tells MakeHit to keep Bullet's own distance and normal.
    if (s.key.kind == static_cast<int>(Collider::Kind::Box)) return -1;
    btTransform pose = s.object ? s.object->getWorldTransform() : ShapePose(*s.owner, s.key);
    float r = s.key.dims.x;
    vec3 a = ToVec(pose.getOrigin()), b = a;
    if (s.key.kind == static_cast<int>(Collider::Kind::Capsule)) {
        btVector3 axis(0, 0, 0);
        // The segment between the cap centres is shorter than the capsule by one radius at each
        // end: dims.y = 2 and r = 0.5 put the centres at +0.5 and -0.5. A sphere keeps a == b.
        axis[static_cast<int>(s.key.dims.z)] = s.key.dims.y * 0.5f - r;
        a = ToVec(pose * axis);
        b = ToVec(pose * -axis);
    }
    // Capsule as a swept sphere: the cylinder part first, then the two caps.
    vec3 ba = b - a, oa = o - a;
    float baba = glm::dot(ba, ba), bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
    float rdoa = glm::dot(d, oa), oaoa = glm::dot(oa, oa);
    float best = -1;
    // A sphere has a zero-length segment and goes straight to the cap test, which also avoids
    // dividing by baba.
    if (baba > 1e-12f) {
        // Coefficients of qa*t² + 2*qb*t + qc = 0 for the infinite cylinder, scaled by baba. For
        // centres (0,0.5,0) and (0,-0.5,0), r = 0.5 and a ray from (-3,0,0) along +x, they are 1,
        // -3 and 8.75, so h = 0.25 and t = 2.5.
        float qa = baba - bard * bard, qb = baba * rdoa - baoa * bard,
              qc = baba * oaoa - baoa * baoa - r * r * baba;
        float h = qb * qb - qa * qc;
        // A tiny qa means the ray runs along the axis and can only enter through a cap; a negative
        // h misses the cylinder.
        if (qa > 1e-12f && h >= 0) {
            float t = (-qb - std::sqrt(h)) / qa;
            // Position along the axis times baba: 0 at a, baba at b. Outside that range the entry
            // is not on the side wall.
            float y = baoa + t * bard;
            if (t >= 0 && y > 0 && y < baba) {
                best = t;
                vec3 p = o + d * t;
                normal = glm::normalize(p - (a + ba * (y / baba)));
            }
        }
    }
    // The capsule lies inside the infinite cylinder, so an entry through the side wall is already
    // the first one and the caps need no test.
    if (best < 0)
        for (vec3 c : {a, b}) {
            vec3 oc = o - c;
            // The direction has unit length, so the quadratic's leading factor is 1 and drops out.
            float hb = glm::dot(oc, d), hc = glm::dot(oc, oc) - r * r, h = hb * hb - hc;
            if (h < 0) continue;
            float t = -hb - std::sqrt(h);
            if (t >= 0 && (best < 0 || t < best)) {
                best = t;
                normal = glm::normalize(o + d * t - c);
            }
        }
    return best;
}

// `length` must be the one given to RayTest, since fraction is relative to it: 0.25 of 20 is a
// distance of 5.
RaycastHit MakeHit(vec3 origin, vec3 dir, float length, float fraction, const btVector3& n, Shape* s) {
    RaycastHit h;
    h.distance = fraction * length;
    h.normal = glm::normalize(ToVec(n));
    vec3 exact;
    // With Bullet at 2.49 and the exact entry at 2.5, the exact one is used; an answer 0.05 or
    // more away is ignored.
    float t = RoundEntry(origin, dir, *s, exact);
    // Only a refinement: Bullet decided what was hit and roughly where.
    if (t >= 0 && std::abs(t - h.distance) < 0.05f) {
        h.distance = t;
        h.normal = exact;
    }
    // Computed after the refinement, so point and distance agree.
    h.point = origin + dir * h.distance;
    h.collider = s->owner;
    return h;
}

// Expects a unit direction and a finite length from Prepare; closestOnly and triggers must be set
// before the call.
void RayTest(WorldData& d, vec3 origin, vec3 dir, float length, RayHits& cb) {
    cb.d = &d;
    cb.dir = ToBt(dir);
    // Filtering works both ways: the ray poses as a dynamic object, which the masks of static
    // colliders and triggers accept.
    cb.m_collisionFilterGroup = kDynamic;
    cb.m_collisionFilterMask = cb.triggers ? kAll : kSolidMask;
    d.world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
}

}  // namespace

// On a miss `hit` is left untouched.
bool PhysicsSystem::Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance) {
    SyncForQuery();
    if (!Prepare(origin, direction, maxDistance, d_->broadphase)) return false;
    RayHits cb;
    RayTest(*d_, origin, direction, maxDistance, cb);
    if (cb.hits.empty()) return false;
    auto& h = cb.hits.front();
    hit = MakeHit(origin, direction, maxDistance, h.fraction, h.normal, h.shape);
    return true;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(vec3 origin, vec3 direction, float maxDistance) {
    SyncForQuery();
    std::vector<RaycastHit> out;
    if (!Prepare(origin, direction, maxDistance, d_->broadphase)) return out;
    RayHits cb;
    cb.closestOnly = false;
    RayTest(*d_, origin, direction, maxDistance, cb);
    // Bullet reports hits in the order it visits objects, so nearest first has to be made here.
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    for (auto& h : cb.hits)
        out.push_back(MakeHit(origin, direction, maxDistance, h.fraction, h.normal, h.shape));
    return out;
}

// Unlike Raycast it also returns triggers, and it has no distance limit.
bool PhysicsSystem::Pick(vec3 origin, vec3 direction, RaycastHit& hit) {
    SyncForQuery();
    float maxDistance = kInfinity;
    if (!Prepare(origin, direction, maxDistance, d_->broadphase)) return false;
    RayHits cb;
    cb.triggers = true;
    RayTest(*d_, origin, direction, maxDistance, cb);
    if (cb.hits.empty()) return false;
    auto& h = cb.hits.front();
    hit = MakeHit(origin, direction, maxDistance, h.fraction, h.normal, h.shape);
    return true;
}

namespace {

struct SphereHits : btCollisionWorld::ClosestConvexResultCallback {
    const WorldData* d = nullptr;
    Shape* shape = nullptr;
    SphereHits(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Shape* s = d->ShapeOf(r.m_hitCollisionObject, child);
        // A sphere that starts inside a collider does not hit it.
        if (!s || s->IsTrigger() || !s->ref || r.m_hitFraction <= 0) return m_closestHitFraction;
        // The base class keeps the object but not which child was hit, so the Shape is remembered
        // here. Bullet reports only hits nearer than the last accepted one, so both describe the
        // same hit.
        shape = s;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct OverlapHits : btCollisionWorld::ContactResultCallback {
    const WorldData* d = nullptr;
    std::vector<Collider*> out;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart; a positive distance is such a
        // gap.
        if (cp.getDistance() > 0) return 0;
        Shape* s = d->ShapeOf(w1->getCollisionObject(), index1);
        // One collider can yield several contact points, so it is added only once. Triggers are
        // kept too.
        if (s && s->ref && std::find(out.begin(), out.end(), s->owner) == out.end()) out.push_back(s->owner);
        return 0;
    }
};

}  // namespace

bool PhysicsSystem::SphereCast(vec3 origin, float radius, vec3 direction, RaycastHit& hit,
                               float maxDistance) {
    SyncForQuery();
    if (!(radius > 0) || !Prepare(origin, direction, maxDistance, d_->broadphase)) return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * maxDistance);
    SphereHits cb(from, to);
    cb.d = d_.get();
    cb.m_collisionFilterGroup = kDynamic;
    cb.m_collisionFilterMask = kSolidMask;
    btSphereShape sphere(radius);
    btQuaternion id = btQuaternion::getIdentity();
    d_->world.convexSweepTest(&sphere, btTransform(id, from), btTransform(id, to), cb);
    if (!cb.hasHit() || !cb.shape) return false;
    // This is how far the sphere's centre travels, while point lies on the surface touched: radius
    // 0.5 moving from x = 0 to a wall at x = 5 gives about 4.5 and a point at x = 5.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = ToVec(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToVec(cb.m_hitNormalWorld));
    hit.collider = cb.shape->owner;
    return true;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(vec3 center, float radius) {
    SyncForQuery();
    // A zero or negative radius becomes a tiny sphere, in effect a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is never added to the world, so it can live on the stack for this one test.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapHits cb;
    cb.d = d_.get();
    cb.m_collisionFilterGroup = kDynamic;
    cb.m_collisionFilterMask = kAll;
    d_->world.contactTest(&probe, cb);
    return cb.out;
}

// ---- the facade

namespace {
// Null without a world or without a physics system in it, so callers must check.
PhysicsSystem* Sys() {
    return PhysicsSystem::current();
}
}  // namespace

bool Physics::Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance) {
    auto* s = Sys();
    return s && s->Raycast(origin, direction, hit, maxDistance);
}

bool Physics::Raycast(vec3 origin, vec3 direction, float maxDistance) {
    RaycastHit h;
    return Raycast(origin, direction, h, maxDistance);
}

bool Physics::Pick(vec3 origin, vec3 direction, RaycastHit& hit) {
    auto* s = Sys();
    return s && s->Pick(origin, direction, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(vec3 origin, vec3 direction, float maxDistance) {
    auto* s = Sys();
    return s ? s->RaycastAll(origin, direction, maxDistance) : std::vector<RaycastHit>{};
}

bool Physics::SphereCast(vec3 origin, float radius, vec3 direction, RaycastHit& hit, float maxDistance) {
    auto* s = Sys();
    return s && s->SphereCast(origin, radius, direction, hit, maxDistance);
}

std::vector<Collider*> Physics::OverlapSphere(vec3 center, float radius) {
    auto* s = Sys();
    return s ? s->OverlapSphere(center, radius) : std::vector<Collider*>{};
}

// Without a system it reports the usual earth gravity instead of zero.
vec3 Physics::gravity() {
    auto* s = Sys();
    return s ? s->gravity() : vec3(0, -9.81f, 0);
}

// Without a system the value is dropped, not kept for a later one.
void Physics::SetGravity(vec3 g) {
    if (auto* s = Sys()) s->SetGravity(g);
}

}  // namespace engine
