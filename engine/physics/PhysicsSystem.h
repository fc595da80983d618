#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;
class Joint;
namespace physics_detail {
struct WorldData;
struct Shape;
struct Body;
struct ContactPair;
}  // namespace physics_detail

/// Owns the Bullet world of one engine World.
///
/// Each physics step (after every OnFixedUpdate): colliders and kinematic bodies take their
/// Transforms' poses, Bullet advances exactly one step of dt, dynamic bodies write their poses back
/// and fast bodies are swept. Trigger contacts found in the step are delivered in AfterFixedStep as
/// OnTriggerEnter, to the enabled components of both objects (and of a collider's Rigidbody object
/// when that is an ancestor), once per contact start, in a fixed order; each side is checked for
/// liveness first, so a callback may destroy or disable either side. A pair reports only when one
/// of its colliders is a trigger and at least one has a Rigidbody. Nothing changes physics state
/// inside Bullet's callbacks. Jointed parts get joint friction and are put to sleep together once
/// the whole chain has stayed in place for a moment.
class PhysicsSystem final : public System {
  public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    /// The system of the current world, or null when none is installed.
    static PhysicsSystem* current();

    void FixedStep(float dt) override;
    void AfterFixedStep() override;

    /// Brings every collider and body up to date with its Transform and fields. Queries call this,
    /// so they see what the scene looks like now.
    void SyncTransforms();

    /// Queries sync every collider with its Transform first, when any transform moved since the
    /// last sync (a collider's size or trigger flag changed by code shows at the next step).
    /// Off: they see the poses of the last step or sync, as many engines do by default; adding,
    /// removing, enabling and disabling colliders still shows at once.
    bool autoSyncTransforms = true;
    /// The sync a query makes: skipped when no transform has changed since the last one.
    void SyncForQuery();

    vec3 gravity() const;
    void SetGravity(vec3 g);

    // ---- queries (see Physics)
    bool Raycast(vec3 origin, vec3 direction, RaycastHit& hit, float maxDistance);
    std::vector<RaycastHit> RaycastAll(vec3 origin, vec3 direction, float maxDistance);
    bool Pick(vec3 origin, vec3 direction, RaycastHit& hit);
    bool SphereCast(vec3 origin, float radius, vec3 direction, RaycastHit& hit, float maxDistance);
    std::vector<Collider*> OverlapSphere(vec3 center, float radius);

    /// Number of bodies and static colliders in the Bullet world (diagnostics and tests).
    int collisionObjectCount() const;
    /// The Bullet world itself, for tools and benchmarks that compare against bare Bullet.
    void* bulletWorld() const;

    // ---- used by the components
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Joint& j);
    void Remove(Joint& j);
    /// Applies the body's fields to Bullet now (before a velocity or force change).
    void SyncBody(Rigidbody& rb);

    physics_detail::WorldData& data() { return *d_; }

  private:
    uint64_t syncedChanges_ = ~0ull;  // Transform::changeCount() at the last full sync
    void Reattach();
    void Attach(physics_detail::Shape& s, physics_detail::Body* target);
    void Detach(physics_detail::Shape& s);
    void PlaceStandalone(physics_detail::Shape& s);
    void RebuildBody(physics_detail::Body& b);
    void ApplyFields(physics_detail::Body& b);
    void SyncPose(physics_detail::Body& b);
    void SyncShape(physics_detail::Shape& s);
    void ConnectJoints();
    void DropJoints(physics_detail::Body& b);
    void WriteBack();
    void SettleChains(float dt);
    void Sweep(physics_detail::Body& b, float dt, std::map<uint64_t, physics_detail::ContactPair>& now);
    void CollectContacts(std::map<uint64_t, physics_detail::ContactPair>& now);
    physics_detail::Body* FindBody(const Collider& c) const;

    std::unique_ptr<physics_detail::WorldData> d_;
};

}  // namespace engine
