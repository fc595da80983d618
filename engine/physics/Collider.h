#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct Shape;
}

/// How the navmesh builder treats a static collider.
enum class NavArea {
    None,      // ignored by navigation
    Walkable,  // its upward-facing surfaces can be walked on
    Obstacle,  // blocks agents; never walked on
};

/// Base of the collision shapes. A collider belongs to the nearest Rigidbody on its object or its
/// ancestors (several colliders of one body form one compound shape); without one it is static.
///
/// Disabling the collider, deactivating its object or destroying it removes it from contacts and ray
/// tests at once. Shapes scale with the world scale of their Transform. Changes to the shape fields
/// (size, radius, centre, isTrigger) take effect at the next physics step or query. A collider on a
/// child of its body's object keeps the offset from the body it had when the body was built (the body
/// is rebuilt when it is re-enabled or its colliders change).
class Collider : public Component {
  public:
    ~Collider() override;

    /// A trigger reports OnTriggerEnter instead of colliding, and ray tests do not see it.
    bool isTrigger = false;
    /// Centre of the shape in the object's local space.
    vec3 center{0};
    /// How navigation treats this collider when it is static (see NavArea).
    NavArea navigation = NavArea::None;
    /// Friction coefficient and restitution (bounciness 0..1) of the surface.
    float friction = 0.6f;
    float bounciness = 0;

    /// The Rigidbody this collider belongs to (nearest on its object or ancestors), or null.
    Rigidbody* attachedRigidbody() const;
    /// World-space axis-aligned bounds of the shape.
    void GetBounds(vec3& min, vec3& max) const;
    /// The point of the collider nearest to p (p itself when inside); uses the shape's bounds for
    /// anything but spheres.
    vec3 ClosestPointOnBounds(vec3 p) const;

    void OnEnable() override;
    void OnDisable() override;

    /// Shared fields of every collider type, for the derived Describe functions.
    template <class T>
    static void DescribeBase(Fields<T>& f) {
        f.Field("isTrigger", &Collider::isTrigger);
        f.Field("center", &Collider::center);
        f.Enum("navigation", &Collider::navigation,
               {{"none", NavArea::None}, {"walkable", NavArea::Walkable}, {"obstacle", NavArea::Obstacle}});
        f.Field("friction", &Collider::friction);
        f.Field("bounciness", &Collider::bounciness);
    }

    enum class Kind { Box, Sphere, Capsule };
    Kind kind() const { return kind_; }

  protected:
    explicit Collider(Kind k) : kind_(k) {}

  private:
    friend class PhysicsSystem;
    friend struct physics_detail::Shape;
    Kind kind_;
    physics_detail::Shape* shape_ = nullptr;  // owned by the PhysicsSystem while enabled
};

/// A box of `size` (full extents, local space) around `center`.
class BoxCollider final : public Collider {
  public:
    BoxCollider() : Collider(Kind::Box) {}
    vec3 size{1};
    static void Describe(Fields<BoxCollider>& f);
};

/// A sphere of `radius` around `center`; scaled by the largest axis of the world scale.
class SphereCollider final : public Collider {
  public:
    SphereCollider() : Collider(Kind::Sphere) {}
    float radius = 0.5f;
    static void Describe(Fields<SphereCollider>& f);
};

/// A capsule along a local axis: `height` is the full length including both caps
/// (never less than 2 × radius).
class CapsuleCollider final : public Collider {
  public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    enum class Axis { X, Y, Z };
    float radius = 0.5f;
    float height = 2;
    Axis direction = Axis::Y;
    static void Describe(Fields<CapsuleCollider>& f);
};

}  // namespace engine
