/*
 * Builds a level scene in a temporary scene, bakes one navmesh for each battle-zone set and
 * measures how close the enemies' paths end to their cover points. CheckCoverReach builds the
 * scene once and hands the same batch of objects to CheckSet for each set. CheckSet filters the
 * batch down to what belongs to that set, collects its geometry and agent sizes, bakes the mesh
 * and then walks the waves. Faults go into the caller's list as text, and the temporary scene is
 * removed whether or not it could be built.
 */
#include "game/CoverReach.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "enemies/EnemyBasic.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshVolume.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/EnemyIterationCounter.h"
#include "game/GameController.h"
#include "game/TransformChain.h"

using namespace engine;

namespace {

// Starts at the object itself and climbs to the root, so a collider on a child of a physics body
// counts as part of that body and stays out of the navmesh.
bool HasBodyAbove(const Object& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->object().GetComponent<Rigidbody>()) return true;
    return false;
}

// Expects gc.enemies[k] to be filled, which CheckCoverReach tests before each call.
void CheckSet(const std::vector<Object*>& batch, const GameController& gc, size_t k,
              const NavMeshBuildSettings& base, const std::string& sceneFile,
              std::vector<std::string>& errors) {
    const EnemyIterationCounter& set = *gc.enemies[k];
    NavGeometry geometry;
    NavMeshBuildSettings s = base;
    float radius = 0, height = 0;
    for (Object* o : batch) {
        bool skip = !game::IsActiveChain(*o);
        // Whatever sits under another set is left out, because GameController::StartGame destroys
        // the sets that were not chosen. With k = 1, objects under sets 0 and 2 add neither
        // geometry nor agent sizes.
        for (size_t j = 0; j < gc.enemies.size() && !skip; ++j)
            skip = j != k && gc.enemies[j] && game::IsUnder(*o, &gc.enemies[j]->object());
        for (auto& u : set.uselessOptimizeObjects)
            skip = skip || (u && game::IsUnder(*o, u.get()));
        if (skip) continue;
        for (Collider* c : o->GetComponents<Collider>())
            if (c->enabled() && !c->isTrigger && c->navigation != NavArea::None && !HasBodyAbove(*o))
                NavigationSystem::AddColliderGeometry(geometry, *c);
        // The game's mesh covers only the walk volumes: check the one it walks.
        for (NavMeshVolume* v : o->GetComponents<NavMeshVolume>())
            if (v->enabled()) geometry.volumes.push_back(v->Bounds());
        for (NavMeshAgent* a : o->GetComponents<NavMeshAgent>()) {
            radius = std::max(radius, a->radius);
            height = std::max(height, a->height);
        }
    }
    // The mesh is baked for the widest and tallest agent found, so its paths leave room for the
    // others too. Without an agent the base settings stay.
    if (radius > 0) s.agentRadius = radius;
    if (height > 0) s.agentHeight = height;
    std::string err;
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(geometry, s, &err);
    const std::string where = sceneFile + ": set " + std::to_string(k) + " (" + set.object().name() + ")";
    if (!mesh) {
        errors.push_back(where + ": no navmesh for its enemies to run on: " + err);
        return;
    }
    for (size_t w = 0; w < set.enemyIterations.size(); ++w)
        for (auto& e : set.enemyIterations[w].enemyOnIteration) {
            if (!e || !e->cover) continue;
            const vec3 from = e->transform().position(), to = e->cover->position();
            std::vector<uint64_t> polys;
            std::vector<vec3> corners;
            const std::string who =
                where + ", wave " + std::to_string(w) + ", enemy '" + e->object().name() + "'";
            if (!mesh->FindPath(from, to, polys, corners)) {
                errors.push_back(who + ": the enemy or its cover point is off the navmesh");
                continue;
            }
            // An arriving agent stops a little inside its stopping distance of the path's end (as the
            // navigation system walks it); the end is the cover point itself only when the point lies
            // on the navmesh. A point in the agents' margin beside an obstacle leaves them up to that
            // gap farther away, beyond the stopping distance.
            const float stop = EnemyBasic::kCoverStoppingDistance, slack = std::min(0.05f, 0.1f * stop);
            const float gap = glm::distance(corners.back(), to);
            // With a stop of 0.3 the slack is 0.03: a point 0.1 m off the mesh gives 0.3 - 0.03 +
            // 0.1 = 0.37 and is reported, while a gap of 0.02 gives 0.29 and passes. Only a gap
            // larger than the slack fails.
            const float worst = stop - slack + gap;
            if (worst > stop) {
                char m[200];
                std::snprintf(m, sizeof m,
                              ": no agent reaches its cover point within its stopping distance (%.2g m): the "
                              "point lies %.2f m off the navmesh, so agents stop up to %.2f m from it",
                              static_cast<double>(stop), static_cast<double>(gap),
                              static_cast<double>(worst));
                errors.push_back(who + m);
            }
        }
}

}  // namespace

void CheckCoverReach(World& world, const std::string& sceneFile, std::vector<std::string>& errors) {
    json doc;
    if (!ReadJsonFile(Assets::FullPath(sceneFile), doc).empty()) return;  // reported elsewhere
    Scene& scene = world.CreateScene("validate cover");
    SceneBuilder b(world, &scene, sceneFile);
    if (b.BuildScene(doc) && b.Resolve()) {
        const NavigationSystem* nav = NavigationSystem::current();
        const NavMeshBuildSettings base = nav ? nav->settings : NavMeshBuildSettings{};
        for (Object* o : b.batch())
            if (auto* gc = o->GetComponent<GameController>())
                for (size_t k = 0; k < gc->enemies.size(); ++k)
                    if (gc->enemies[k]) CheckSet(b.batch(), *gc, k, base, sceneFile, errors);
    }
    // Runs after a failed build as well, so nothing of this scene is left in the world for the
    // next check.
    b.Discard();
    world.UnloadSceneNow(scene);
}
