/*
 * Keeps one navmesh per loaded scene and walks agents across them. When a scene loads, its static
 * colliders, volumes and agent sizes are gathered into a source, whose hash picks matching baked
 * tiles; when none fit, the mesh is built from the geometry. Each frame Navigate hands the enabled
 * agents to Move, which calls Plan if the stored path is stale, then advances along the corners
 * and writes the Transform. Agents hold raw mesh pointers, so generation_ changes whenever a mesh
 * is dropped or made, and Move compares it before using a stored path.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshVolume.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// How far off the mesh (metres) an agent may stand and still count as on it.
constexpr float kOnMeshDistance = 2.0f;
// How far inside its stopping distance an arriving agent ends (metres, at most).
constexpr float kArriveSlack = 0.05f;
// An agent this far (metres, across) from where its last move left it, or from where that move
// aimed, was pushed, teleported or blocked: its path is planned again.
constexpr float kOffPathDistance = 0.05f;

// Height is left out, so the small difference between the mesh surface and the real floor does not
// count as being off the path.
float Across(vec3 a, vec3 b) {
    return glm::length(vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

void NavigationSystem::AddColliderGeometry(NavGeometry& g, const Collider& c) {
    bool walk = c.navigation == NavArea::Walkable;
    if (c.kind() == Collider::Kind::Box) {
        // A box goes in with its full matrix, so a turned or scaled box keeps its true faces.
        g.AddBox(c.transform().localToWorld(), c.center, static_cast<const BoxCollider&>(c).size, walk);
        return;
    }
    // Round shapes go in as their bounds: agents keep their radius off them anyway.
    vec3 lo, hi;
    c.GetBounds(lo, hi);
    // The bounds are already in world space, hence the identity matrix.
    g.AddBox(mat4(1), (lo + hi) * 0.5f, hi - lo, walk);
}

NavigationSystem* NavigationSystem::current() {
    return World::exists() ? World::current().GetSystem<NavigationSystem>() : nullptr;
}

void NavigationSystem::SceneLoaded(Scene& scene) {
    Build(scene);
}

void NavigationSystem::SceneUnloading(Scene& scene) {
    Drop(scene);
}

void NavigationSystem::Drop(const Scene& scene) {
    const size_t before = meshes_.size();
    std::erase_if(meshes_, [&scene](const auto& m) { return m.first == &scene; });
    // Agents may still point at the erased mesh; the new generation makes them plan again before
    // they use that pointer.
    if (meshes_.size() != before) ++generation_;
}

NavSource NavigationSystem::SourceOf(const Scene& scene) const {
    NavSource src;
    src.settings = settings;
    float radius = 0, height = 0;
    for (Object* o : World::current().objects()) {
        if (o->scene() != &scene || !o->IsAlive()) continue;
        // Agents of hidden parts of the scene count too: the mesh must fit them once shown.
        for (NavMeshAgent* a : o->GetComponents<NavMeshAgent>()) {
            // The largest value wins for radius and height separately: agents of 0.3 x 2.0 and 0.5
            // x 1.0 give a mesh for 0.5 x 2.0.
            radius = std::max(radius, a->radius);
            height = std::max(height, a->height);
        }
        if (!o->activeInHierarchy()) continue;
        for (Collider* c : o->GetComponents<Collider>())
            if (c->enabled() && !c->isTrigger && c->navigation != NavArea::None && !c->attachedRigidbody())
                AddColliderGeometry(src.geometry, *c);
        for (NavMeshVolume* v : o->GetComponents<NavMeshVolume>())
            if (v->enabled()) src.geometry.volumes.push_back(v->Bounds());
    }
    // Zero means that no agent in the scene gave a size, so the system's own settings stand.
    if (radius > 0) src.settings.agentRadius = radius;
    if (height > 0) src.settings.agentHeight = height;
    src.hash = SourceHash(src.geometry, src.settings);
    return src;
}

// Returns null whenever the baked data cannot be used, which tells Build to make the mesh from
// geometry. A scene with no variants and no read error gets there without a warning.
std::unique_ptr<NavMesh> NavigationSystem::LoadBaked(const Scene& scene, const NavSource& source) {
    NavBakeIndex index;
    std::string error;
    if (!index.Read(scene.path(), error) && !error.empty()) Log::Warning("navmesh: " + error);
    if (index.variants.empty()) return nullptr;
    const NavBakeIndex::Variant* v = index.Find(source.hash);
    if (!v) {
        Log::Warning("navmesh: " + scene.path() +
                     ": no baked state matches the scene; building it now (run scripts/bake-navmesh)");
        return nullptr;
    }
    std::vector<unsigned char> bytes;
    NavTileSet tiles;
    // Each step runs only while error is still empty, so the warning below reports the first one
    // that failed.
    error = NavBakeIndex::ReadData(*v, bytes);
    if (error.empty()) error = tiles.Read(bytes);
    std::unique_ptr<NavMesh> mesh;
    if (error.empty()) mesh = NavMesh::FromTiles(tiles, source.settings, &error);
    if (!mesh) {
        Log::Warning("navmesh: " + v->file + ": " + error + "; building it now");
        return nullptr;
    }
    mesh->MarkBaked();
    return mesh;
}

const NavMesh* NavigationSystem::Build(Scene& scene) {
    Drop(scene);
    // Raised even when Drop removed nothing, so agents that failed to plan while the scene had no
    // mesh try again.
    ++generation_;
    NavSource source = SourceOf(scene);
    std::unique_ptr<NavMesh> mesh = LoadBaked(scene, source);
    if (!mesh) mesh = NavMesh::Build(source.geometry, source.settings);
    if (!mesh) return nullptr;
    // The mesh lives on the heap, so this pointer survives growth of meshes_; it ends with the
    // next Drop of the scene.
    const NavMesh* out = mesh.get();
    meshes_.emplace_back(&scene, std::move(mesh));
    return out;
}

const NavMesh* NavigationSystem::MeshOf(const Scene& scene) const {
    for (auto& [s, mesh] : meshes_)
        if (s == &scene) return mesh.get();
    return nullptr;
}

const NavMesh* NavigationSystem::MeshFor(const Scene* s, vec3 p) const {
    vec3 onMesh;
    if (s)
        if (const NavMesh* own = MeshOf(*s); own && own->SamplePosition(p, onMesh, kOnMeshDistance))
            return own;
    // The scene's own mesh was tried above and is skipped here; the others are tried in build
    // order and the first one near p wins.
    for (auto& [scene, mesh] : meshes_)
        if (scene != s && mesh->SamplePosition(p, onMesh, kOnMeshDistance)) return mesh.get();
    return nullptr;
}

void NavigationSystem::Register(NavMeshAgent& agent) {
    Ref<NavMeshAgent> r(agent);
    if (std::find(agents_.begin(), agents_.end(), r) == agents_.end()) agents_.push_back(r);
}

void NavigationSystem::Navigate() {
    float dt = Time::delta();
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& a) { return !a; });
    // Walks a copy, so a change to agents_ during a move cannot invalidate the loop; each
    // reference is checked again just before use.
    std::vector<Ref<NavMeshAgent>> walk = agents_;
    for (auto& r : walk)
        if (NavMeshAgent* a = r.get(); a && a->isActiveAndEnabled()) Move(*a, dt);
}

bool NavigationSystem::Plan(NavMeshAgent& agent, vec3 feet) {
    ++pathsPlanned_;
    // The inputs are recorded before the search, so a failed plan also counts as current. Move
    // then finds no corners and stops there, instead of repeating the search every frame until the
    // destination, the meshes or the position change.
    agent.planned_ = true;
    agent.planGeneration_ = generation_;
    agent.planDestination_ = agent.destination_;
    agent.planMesh_ = MeshFor(agent.object().scene(), feet);
    std::vector<uint64_t> polys;
    if (!agent.planMesh_ || !agent.planMesh_->FindPath(feet, agent.destination_, polys, agent.corners_)) {
        agent.corners_.clear();
        return false;
    }
    return true;
}

void NavigationSystem::Move(NavMeshAgent& agent, float dt) {
    agent.velocity_ = vec3(0);
    // The negated test also turns away a NaN dt. Velocity is already zero here, so an agent reads
    // as standing still while time is paused.
    if (!agent.hasDestination_ || !(dt > 0)) return;
    Transform& t = agent.transform();
    vec3 up(0, agent.baseOffset, 0);
    vec3 feet = t.position() - up;
    // A stored path is kept only if the meshes, the destination and the agent's place are all as
    // the last move left them.
    const bool current = agent.planned_ && agent.planGeneration_ == generation_ &&
                         agent.planDestination_ == agent.destination_ &&
                         Across(feet, agent.expectedFeet_) <= kOffPathDistance;
    // Set before the early returns below, so an agent that stays put is compared with where it
    // stands now.
    agent.expectedFeet_ = feet;
    if (!current && !Plan(agent, feet)) {
        agent.remaining_ = 0;
        return;
    }
    auto& c = agent.corners_;
    if (c.empty()) {
        agent.remaining_ = 0;
        return;
    }
    // Path length from the feet through every corner: feet at 0 with corners at 3 and 7 on a line
    // give 3 + 4 = 7.
    float remaining = glm::length(c.front() - feet);
    for (size_t i = 1; i < c.size(); ++i)
        remaining += glm::length(c[i] - c[i - 1]);
    agent.remaining_ = remaining;
    // Walk up to a little inside the stopping distance, so that a straight-line test against it
    // (with the mesh's small height error) holds on arrival.
    const float arrive = agent.stoppingDistance - std::min(kArriveSlack, 0.1f * agent.stoppingDistance);
    // A stopping distance of 2 gives arrive = 1.95, and 0.1 gives 0.09. A stopped agent keeps its
    // path and an up-to-date remaining_.
    if (agent.isStopped || remaining <= arrive + 1e-4f || !(agent.speed > 0)) return;

    // Capped so that a long frame ends at the arrival point instead of beyond it.
    float step = std::min(agent.speed * dt, remaining - arrive);
    vec3 at = feet;
    size_t passed = 0;
    // Spends the step corner by corner. With corners at 1 and 4 and a step of 1.5, the first uses
    // up 1, the second takes the last 0.5, and passed ends at 1.
    for (; passed < c.size(); ++passed) {
        float seg = glm::length(c[passed] - at);
        if (seg >= step) {
            at += (c[passed] - at) * (seg > 0 ? step / seg : 0.0f);
            break;
        }
        at = c[passed];
        step -= seg;
    }
    vec3 moved;
    // The target was found on straight lines between corners; this puts it on the mesh surface and
    // holds it inside the edge. On failure the agent stays where it is with zero velocity.
    if (!agent.planMesh_->MoveAlongSurface(feet, at, moved)) return;
    // The last corner stays: it is the end of the path.
    c.erase(c.begin(), c.begin() + static_cast<long>(std::min(passed, c.size() - 1)));
    // Taken from the distance really covered, so an agent held by an edge reports its slower
    // speed.
    agent.velocity_ = (moved - feet) / dt;
    agent.remaining_ = std::max(0.0f, remaining - glm::length(moved - feet));
    agent.expectedFeet_ = moved;
    // Held back by the mesh's edge: plan afresh from where it stands.
    if (Across(moved, at) > kOffPathDistance) agent.planned_ = false;
    t.SetPosition(moved + up);

    vec3 flat(agent.velocity_.x, 0, agent.velocity_.z);
    // A move that is nearly all vertical has no heading to turn to, so the rotation is left alone.
    if (agent.updateRotation && glm::length(flat) > 1e-4f) {
        quat want = LookRotation(flat);
        quat have = t.rotation();
        float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(have) * want)));
        float turn = agent.angularSpeed * dt;
        // Turns by at most angularSpeed * dt: with 90 degrees to go and 6 allowed, slerp gets 6 /
        // 90. The tiny-angle test keeps the division away from zero.
        t.SetRotation(angle <= turn || angle < 1e-3f ? want : glm::slerp(have, want, turn / angle));
    }
}

}  // namespace engine
