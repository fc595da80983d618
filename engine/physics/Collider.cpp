/*
 * Turns a collider's authored fields and world transform into Bullet shapes, poses and bounds, and
 * enters or removes it from the PhysicsSystem as it is enabled or disabled. The link between them
 * is ShapeKey: FieldsOf copies the authored values, KeyOf adds the scaled size and offset,
 * MakeShape builds from that size and ShapePose places it. Scale is worked into the key, so the
 * Bullet poses carry only rotation and position.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

Collider::~Collider() {
    // A shape still set means the collider is still registered. The system is reached through the
    // shape, so this does not depend on the owning object or its world.
    if (shape_) shape_->system->Remove(*this);
}

void Collider::OnEnable() {
    if (auto* sys = object().world().GetSystem<PhysicsSystem>()) sys->Add(*this);
}

void Collider::OnDisable() {
    if (auto* sys = object().world().GetSystem<PhysicsSystem>()) sys->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object and climbs. A disabled Rigidbody is passed over, so the
    // collider falls to the next active one above, or counts as static.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* rb = t->object().GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::GetBounds(vec3& min, vec3& max) const {
    ShapeKey key = KeyOf(*this);
    if (kind_ == Kind::Capsule) {
        // Exact: the bounds of the two end spheres (Bullet's box around a turned capsule is loose).
        btTransform pose = ShapePose(*this, key);
        btVector3 axis(0, 0, 0);
        // Half the height less the radius reaches the centre of an end sphere. Radius 0.5 and
        // height 2 along y give centres at +0.5 and -0.5, and adding the radius gives bounds from
        // -1 to 1.
        axis[static_cast<int>(key.dims.z)] = key.dims.y * 0.5f - key.dims.x;
        vec3 a = ToVec(pose * axis), b = ToVec(pose * -axis);
        min = glm::min(a, b) - vec3(key.dims.x);
        max = glm::max(a, b) + vec3(key.dims.x);
        return;
    }
    std::unique_ptr<btCollisionShape> s = MakeShape(key);
    btVector3 lo, hi;
    s->getAabb(ShapePose(*this, key), lo, hi);
    min = ToVec(lo);
    max = ToVec(hi);
}

vec3 Collider::ClosestPointOnBounds(vec3 p) const {
    if (kind_ == Kind::Sphere) {
        ShapeKey key = KeyOf(*this);
        vec3 c = ToVec(ShapePose(*this, key).getOrigin());
        vec3 d = p - c;
        float len = glm::length(d);
        // The division happens only when len exceeds the radius, which KeyOf keeps above zero, so
        // a point at the centre is returned unchanged.
        return len <= key.dims.x ? p : c + d * (key.dims.x / len);
    }
    vec3 lo, hi;
    GetBounds(lo, hi);
    return glm::clamp(p, lo, hi);
}

void BoxCollider::Describe(Fields<BoxCollider>& f) {
    DescribeBase(f);
    f.Field("size", &BoxCollider::size);
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
    DescribeBase(f);
    f.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(Fields<CapsuleCollider>& f) {
    DescribeBase(f);
    f.Field("radius", &CapsuleCollider::radius);
    f.Field("height", &CapsuleCollider::height);
    // Both letter cases are accepted for each axis.
    f.Enum("direction", &CapsuleCollider::direction,
           {{"x", Axis::X}, {"y", Axis::Y}, {"z", Axis::Z}, {"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
}

namespace physics_detail {

namespace {
// Shapes thinner than this are thickened: Bullet's solver and GJK misbehave on degenerate shapes.
constexpr float kMinSize = 0.001f;
}  // namespace

ShapeKey FieldsOf(const Collider& c) {
    ShapeKey k;
    k.kind = static_cast<int>(c.kind());
    k.trigger = c.isTrigger;
    k.rawCenter = c.center;
    switch (c.kind()) {
        case Collider::Kind::Box:
            k.rawDims = static_cast<const BoxCollider&>(c).size;
            break;
        case Collider::Kind::Sphere:
            k.rawDims = vec3(static_cast<const SphereCollider&>(c).radius, 0, 0);
            break;
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            // The axis is stored as a float, 0 to 2 for X to Z, so that one vec3 can describe any
            // of the shapes.
            k.rawDims = vec3(cap.radius, cap.height, static_cast<float>(cap.direction));
            break;
        }
    }
    return k;
}

// Compares in place without building a second key. The kind is not compared, because a collider's
// kind is fixed at construction; the key must come from this same collider.
bool SameFields(const Collider& c, const ShapeKey& k) {
    if (c.isTrigger != k.trigger || c.center != k.rawCenter) return false;
    switch (c.kind()) {
        case Collider::Kind::Box:
            return static_cast<const BoxCollider&>(c).size == k.rawDims;
        case Collider::Kind::Sphere:
            return static_cast<const SphereCollider&>(c).radius == k.rawDims.x;
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            return cap.radius == k.rawDims.x && cap.height == k.rawDims.y &&
                   static_cast<float>(cap.direction) == k.rawDims.z;
        }
    }
    return false;
}

ShapeKey KeyOf(const Collider& c) {
    ShapeKey k = FieldsOf(c);
    const Transform& t = c.transform();
    // Sizes use the absolute scale while the offset keeps its sign: under a mirrored scale of -2,
    // a centre at x = 1 moves to -2 before rotation, but the shape keeps a positive size.
    vec3 s = glm::abs(t.lossyScale());
    k.offset = t.rotation() * (c.center * t.lossyScale());
    switch (c.kind()) {
        case Collider::Kind::Box: {
            const auto& b = static_cast<const BoxCollider&>(c);
            k.dims = glm::max(glm::abs(b.size) * s * 0.5f, vec3(kMinSize));
            break;
        }
        case Collider::Kind::Sphere: {
            const auto& sp = static_cast<const SphereCollider&>(c);
            // A sphere cannot be stretched, so the largest axis scale applies to all of it.
            k.dims = vec3(std::max(std::abs(sp.radius) * std::max({s.x, s.y, s.z}), kMinSize), 0, 0);
            break;
        }
        case Collider::Kind::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            int axis = static_cast<int>(cap.direction);
            float along = s[axis];
            // The remainder picks the two axes other than the capsule's own; the larger scale sets
            // the radius.
            float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            float r = std::max(std::abs(cap.radius) * across, kMinSize);
            // The height cannot fall below the two caps. Radius 0.5 and height 2 along y under
            // scale (2, 1, 1) give r = 1 and h = 2, which is a plain sphere.
            float h = std::max(std::abs(cap.height) * along, 2 * r);
            k.dims = vec3(r, h, static_cast<float>(axis));
            break;
        }
    }
    return k;
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& key) {
    switch (static_cast<Collider::Kind>(key.kind)) {
        case Collider::Kind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(key.dims));
            // The margin shrinks with thin boxes so that it cannot swallow them: a thinnest half
            // extent of 0.05 gives 0.01, and from 0.2 upwards it stays at 0.04.
            float m = std::min(0.04f, 0.2f * std::min({key.dims.x, key.dims.y, key.dims.z}));
            box->setMargin(m);
            return box;
        }
        case Collider::Kind::Sphere:
            return std::make_unique<btSphereShape>(key.dims.x);
        case Collider::Kind::Capsule: {
            // Bullet measures a capsule between its cap centres, not end to end. KeyOf holds the
            // height to at least 2 * r, so cyl does not go negative.
            float r = key.dims.x, cyl = key.dims.y - 2 * r;
            switch (static_cast<int>(key.dims.z)) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(r, cyl);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(r, cyl);
                default:
                    return std::make_unique<btCapsuleShape>(r, cyl);
            }
        }
    }
    // Reached by a key whose kind matches no shape, such as the default -1; callers still get a
    // valid, tiny shape.
    return std::make_unique<btSphereShape>(kMinSize);
}

float MinHalfExtent(const ShapeKey& key) {
    switch (static_cast<Collider::Kind>(key.kind)) {
        case Collider::Kind::Box:
            return std::min({key.dims.x, key.dims.y, key.dims.z});
        default:
            // For a capsule the radius is enough, since half its height is at least as large.
            return key.dims.x;
    }
}

btTransform ObjectPose(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

btTransform ShapePose(const Collider& c, const ShapeKey& key) {
    const Transform& t = c.transform();
    // The offset is already scaled and rotated, so it is added to the position directly; turning
    // it again here would misplace the shape.
    return btTransform(ToBt(t.rotation()), ToBt(t.position() + key.offset));
}

}  // namespace physics_detail
}  // namespace engine
