#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent;
class Collider;

/// Builds a navmesh for each scene as it loads, from the scene's static colliders marked walkable
/// or obstacle, and moves every enabled NavMeshAgent in the navigation phase of the frame.
/// An agent walks on the navmesh of its own scene, or else on the first loaded one under it.
class NavigationSystem final : public System {
  public:
    NavigationSystem() = default;

    /// The system of the current world, or null when none is installed.
    static NavigationSystem* current();

    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;
    void Navigate() override;

    /// (Re)builds the navmesh of a scene from its colliders now; null when it has no walkable
    /// geometry. Scene loads do this on their own; tests and run-time level edits call it.
    const NavMesh* Build(Scene& scene);
    /// The navmesh of a scene, or null.
    const NavMesh* MeshOf(const Scene& scene) const;
    /// The navmesh an agent at p in scene s walks on: s's own when it has one near p, else any
    /// loaded scene's mesh near p; null when none.
    const NavMesh* MeshFor(const Scene* s, vec3 p) const;

    /// Adds a collider's shape to a navmesh's geometry, as Build does for a scene's colliders.
    static void AddColliderGeometry(NavGeometry& g, const Collider& c);

    /// Moves one agent by dt seconds (Navigate calls this for every enabled agent).
    void Move(NavMeshAgent& agent, float dt);

    /// Agents call these as they are enabled; Navigate walks the enabled ones.
    void Register(NavMeshAgent& agent);

    /// Settings used for every build (agent size comes from the scene's largest agent).
    NavMeshBuildSettings settings;

  private:
    void Drop(const Scene& scene);
    // In build order, so the fallback search does not depend on where scenes sit in memory.
    std::vector<std::pair<const Scene*, std::unique_ptr<NavMesh>>> meshes_;
    std::vector<Ref<NavMeshAgent>> agents_;
};

}  // namespace engine
