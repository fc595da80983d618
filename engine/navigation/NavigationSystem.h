#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/navigation/NavBakeIndex.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent;
class Collider;

/// What a scene's navmesh is made from: its static colliders marked walkable or obstacle, its
/// NavMeshVolumes, and the settings sized for its largest agent.
struct NavSource {
    NavGeometry geometry;
    NavMeshBuildSettings settings;
    uint64_t hash = 0;  // SourceHash of the two
};

/// Gives each scene a navmesh as it loads and moves every enabled NavMeshAgent in the navigation
/// phase of the frame. A scene's mesh is loaded from its baked data when a baked state matches the
/// scene's current geometry (see NavBakeIndex), and built with Recast otherwise.
/// An agent walks on the navmesh of its own scene, or else on the first loaded one under it.
/// Agents plan a path only when their destination or the meshes changed, or something else moved them.
class NavigationSystem final : public System {
  public:
    NavigationSystem() = default;

    /// The system of the current world, or null when none is installed.
    static NavigationSystem* current();

    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;
    void Navigate() override;

    /// The geometry and settings a navmesh of the scene would be made from now.
    NavSource SourceOf(const Scene& scene) const;
    /// (Re)makes the navmesh of a scene from its current state now (baked when one matches);
    /// null when it has no walkable geometry. Scene loads do this on their own; level code calls
    /// it after showing or hiding static geometry.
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

    /// Paths planned so far (diagnostics, tests and benchmarks).
    long pathsPlanned() const { return pathsPlanned_; }

    /// Settings used for every build (agent size comes from the scene's largest agent).
    NavMeshBuildSettings settings;

  private:
    void Drop(const Scene& scene);
    std::unique_ptr<NavMesh> LoadBaked(const Scene& scene, const NavSource& source);
    bool Plan(NavMeshAgent& agent, vec3 feet);
    // In build order, so the fallback search does not depend on where scenes sit in memory.
    std::vector<std::pair<const Scene*, std::unique_ptr<NavMesh>>> meshes_;
    std::vector<Ref<NavMeshAgent>> agents_;
    uint64_t generation_ = 1;  // changes whenever any mesh does, so agents re-plan
    long pathsPlanned_ = 0;
};

}  // namespace engine
