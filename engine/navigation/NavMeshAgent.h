#pragma once
#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavMesh;

/// Moves its object over the navmesh toward a destination, in the navigation phase of each frame,
/// at `speed` metres per second of game time. It stops a little inside `stoppingDistance` of the
/// path's end (5 cm, or a tenth of the distance when that is less), so that straight-line arrival
/// tests hold. It turns toward its direction of travel at `angularSpeed`. It plans its path when
/// its destination or the navmeshes change, or when something else moved it, not every frame.
/// Disabling the agent stops it where it stands and forgets its path; without a navmesh under it
/// the agent stays put (and says nothing).
class NavMeshAgent final : public Component {
  public:
    float speed = 3.5f;
    float stoppingDistance = 0;
    /// Turning speed toward the direction of travel, degrees per second (when updateRotation).
    float angularSpeed = 360;
    bool updateRotation = true;
    /// Size of the agent; the navmesh of a scene keeps the largest agent of that scene off walls.
    float radius = 0.5f;
    float height = 2;
    /// Height of the object's origin above the walked surface.
    float baseOffset = 0;
    /// Halts movement without forgetting the destination.
    bool isStopped = false;

    /// Sets the point to walk to; false (and the agent stays) when no navmesh is reachable.
    bool SetDestination(vec3 target);
    vec3 destination() const { return destination_; }
    /// Length of the path still to walk (0 without a path).
    float remainingDistance() const { return remaining_; }
    bool hasPath() const { return hasDestination_ && !corners_.empty(); }
    /// Velocity of the last move, metres per second.
    vec3 velocity() const { return velocity_; }
    /// Forgets the destination.
    void ResetPath();
    /// Places the agent at the nearest navmesh point to p; false when there is none near.
    bool Warp(vec3 p);

    static void Describe(Fields<NavMeshAgent>& f);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavigationSystem;
    vec3 destination_{0};
    bool hasDestination_ = false;
    float remaining_ = 0;
    vec3 velocity_{0};
    std::vector<vec3> corners_;  // straight path still ahead, first is the next corner
    // The plan corners_ belong to: re-planned when the destination or the meshes change, or when
    // the agent is found away from where its last move left it.
    bool planned_ = false;
    uint64_t planGeneration_ = 0;
    vec3 planDestination_{0};
    vec3 expectedFeet_{0};
    const NavMesh* planMesh_ = nullptr;  // valid while planGeneration_ is current
};

}  // namespace engine
