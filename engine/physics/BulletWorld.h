#pragma once
// Internal to the physics module: the Bullet objects behind the components.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Rigidbody;
class Joint;
class Transform;
class PhysicsSystem;
}  // namespace engine

namespace engine::physics_detail {

// Broadphase groups. Static and kinematic objects never pair with each other unless a trigger with
// a body is involved (the overlap filter decides that).
enum Group : int { kDynamic = 1, kStatic = 2, kKinematic = 4, kTrigger = 8, kAll = 15 };
// btCollisionObject::getUserIndex tells which struct its user pointer is.
enum UserKind : int { kShapeObject = 1, kBodyObject = 2 };

inline btVector3 ToBt(vec3 v) {
    return {v.x, v.y, v.z};
}
inline vec3 ToVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline quat ToQuat(const btQuaternion& q) {
    return quat(q.w(), q.x(), q.y(), q.z());
}

struct Body;
struct WorldData;

/// What a collider's Bullet shape was built from; a change rebuilds the shape.
struct ShapeKey {
    int kind = -1;
    vec3 dims{0};    // scaled: box half extents; sphere (r); capsule (r, full height, axis)
    vec3 offset{0};  // scaled, rotated centre relative to the collider object
    bool trigger = false;
    // the authored values the key was made from
    vec3 rawCenter{0};
    vec3 rawDims{0};
    /// Same authored values (a scale or pose change is not seen here).
    bool SameFields(const ShapeKey& o) const {
        return kind == o.kind && trigger == o.trigger && rawCenter == o.rawCenter && rawDims == o.rawDims;
    }
    /// Same built size, within float noise of the world scale.
    bool SameSize(const ShapeKey& o) const {
        return SameFields(o) &&
               glm::all(glm::lessThanEqual(glm::abs(dims - o.dims), vec3(1e-5f) + 1e-4f * glm::abs(dims)));
    }
};

/// One enabled collider in the Bullet world. Solid colliders of a body are children of the body's
/// compound; every other collider (static ones, triggers) is a collision object of its own.
struct Shape {
    PhysicsSystem* system = nullptr;
    Collider* owner = nullptr;
    const Transform* transform = nullptr;  // the owner's, read on every sync
    Ref<Collider> ref;
    uint64_t seq = 0;  // identity of this enable of the collider (contact keys)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // when standalone
    bool objectInWorld = false;
    Body* body = nullptr;  // the Rigidbody it belongs to
    int child = -1;        // index in body->compound
    ShapeKey key;
    mat4 placed{0};  // object world matrix the standalone object was placed with
    bool IsTrigger() const { return key.trigger; }
};

/// One enabled Rigidbody in the Bullet world.
struct Body {
    PhysicsSystem* system = nullptr;
    Rigidbody* owner = nullptr;
    uint64_t seq = 0;
    int depth = 0;  // hierarchy depth: parents write back before children
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Shape*> solids;    // compound children, in order
    std::vector<Shape*> triggers;  // standalone trigger colliders that belong to this body
    vec3 com{0};                   // centre of mass in the object's frame (rotation, no scale)
    float minExtent = 0.05f;       // smallest half size of its colliders (sweeps, CCD)
    bool inWorld = false;
    bool shapesDirty = true;
    // the field values last applied to Bullet
    float mass = -1, drag = -1, angularDrag = -1;
    bool kinematic = false, gravity = true, applied = false;
    int constraints = -1;
    bool hasSolids = false;
    bool jointed = false;  // part of a ragdoll chain: damped harder so it settles
    float restTime = 0;    // game seconds it has stayed near restAnchor
    btVector3 restAnchor{0, 0, 0};
    // the object pose last read from or written to its Transform
    vec3 lastPos{0};
    quat lastRot{1, 0, 0, 0};
    btVector3 prevCenter{0, 0, 0};  // body centre at the start of the step
    uint64_t chainPass = 0;         // the settling pass that last gave it a chain slot
    int chainSlot = 0;
};

struct JointData {
    PhysicsSystem* system = nullptr;
    Joint* owner = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Body* a = nullptr;  // the joint's own part
    Body* b = nullptr;  // the part it hangs from
    // Pairs of parts two joints apart that this joint stopped from colliding; undone with it.
    std::vector<std::pair<btCollisionObject*, btCollisionObject*>> ignored;
};

struct ContactPair {
    Ref<Collider> a, b;
};

/// Static/kinematic pairs only meet when a trigger with a body is involved; a body's own colliders
/// never meet each other.
struct OverlapFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct WorldData {
    WorldData();
    ~WorldData();
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    OverlapFilter filter;
    std::vector<std::unique_ptr<Shape>> shapes;
    std::vector<std::unique_ptr<Body>> bodies;
    std::vector<std::unique_ptr<JointData>> joints;
    uint64_t nextSeq = 0;
    bool attachDirty = false;
    size_t inOrder = 0;  // leading bodies in write-back order (parents first); the rest came since
    bool stepping = false;
    vec3 gravity{0, -9.81f, 0};
    std::map<uint64_t, ContactPair> touching;  // pairs touching after the last step
    std::vector<ContactPair> starts;           // contact starts waiting for delivery
    // scratch of the chain settling, kept between steps
    uint64_t chainPasses = 0;
    std::vector<Body*> chainNodes;
    std::vector<int> chainUp;
    std::vector<char> chainAtRest;

    Shape* ShapeOf(const btCollisionObject* o, int childIndex) const;
    Body* BodyOf(const btCollisionObject* o) const;
};

/// Builds a Bullet shape for a collider as it stands now.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key);
ShapeKey KeyOf(const Collider& c);
/// Only the authored values of a key (cheap: no world scale).
ShapeKey FieldsOf(const Collider& c);
/// Whether the collider's authored values are still those the key was made from.
bool SameFields(const Collider& c, const ShapeKey& key);
/// World pose (no scale) of a collider's shape centre.
btTransform ShapePose(const Collider& c, const ShapeKey& key);
/// Takes a body out of the world and empties its shape (see PhysicsShapes.cpp).
void ClearBodyShapes(WorldData& d, Body& b);
/// Pose of an object's Transform without scale.
btTransform ObjectPose(const Transform& t);
float MinHalfExtent(const ShapeKey& key);

}  // namespace engine::physics_detail
