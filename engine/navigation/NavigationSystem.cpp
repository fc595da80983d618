#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// How far off the mesh (metres) an agent may stand and still count as on it.
constexpr float kOnMeshDistance = 2.0f;
// How far inside its stopping distance an arriving agent ends (metres, at most).
constexpr float kArriveSlack = 0.05f;

}  // namespace

void NavigationSystem::AddColliderGeometry(NavGeometry& g, const Collider& c) {
    bool walk = c.navigation == NavArea::Walkable;
    if (c.kind() == Collider::Kind::Box) {
        g.AddBox(c.transform().localToWorld(), c.center, static_cast<const BoxCollider&>(c).size, walk);
        return;
    }
    // Round shapes go in as their bounds: agents keep their radius off them anyway.
    vec3 lo, hi;
    c.GetBounds(lo, hi);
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
    std::erase_if(meshes_, [&scene](const auto& m) { return m.first == &scene; });
}

const NavMesh* NavigationSystem::Build(Scene& scene) {
    Drop(scene);
    NavGeometry geometry;
    NavMeshBuildSettings s = settings;
    float radius = 0, height = 0;
    for (Object* o : World::current().objects()) {
        if (o->scene() != &scene || !o->IsAlive() || !o->activeInHierarchy()) continue;
        for (Collider* c : o->GetComponents<Collider>())
            if (c->enabled() && !c->isTrigger && c->navigation != NavArea::None && !c->attachedRigidbody())
                AddColliderGeometry(geometry, *c);
        for (NavMeshAgent* a : o->GetComponents<NavMeshAgent>()) {
            radius = std::max(radius, a->radius);
            height = std::max(height, a->height);
        }
    }
    if (radius > 0) s.agentRadius = radius;
    if (height > 0) s.agentHeight = height;
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(geometry, s);
    if (!mesh) return nullptr;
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
    std::vector<Ref<NavMeshAgent>> walk = agents_;
    for (auto& r : walk)
        if (NavMeshAgent* a = r.get(); a && a->isActiveAndEnabled()) Move(*a, dt);
}

void NavigationSystem::Move(NavMeshAgent& agent, float dt) {
    agent.velocity_ = vec3(0);
    if (!agent.hasDestination_ || !(dt > 0)) return;
    Transform& t = agent.transform();
    vec3 up(0, agent.baseOffset, 0);
    vec3 feet = t.position() - up;
    const NavMesh* mesh = MeshFor(agent.object().scene(), feet);
    std::vector<uint64_t> polys;
    // Planned afresh each frame: cheap on level-sized meshes, and right after any push or teleport.
    if (!mesh || !mesh->FindPath(feet, agent.destination_, polys, agent.corners_)) {
        agent.corners_.clear();
        agent.remaining_ = 0;
        return;
    }
    auto& c = agent.corners_;
    float remaining = glm::length(c.front() - feet);
    for (size_t i = 1; i < c.size(); ++i)
        remaining += glm::length(c[i] - c[i - 1]);
    agent.remaining_ = remaining;
    if (agent.isStopped || remaining <= agent.stoppingDistance || !(agent.speed > 0)) return;

    // Walk the corners for this frame's distance, up to a little inside the stopping distance, so
    // that a straight-line test against it (with the mesh's small height error) holds on arrival.
    float slack = std::min(kArriveSlack, 0.1f * agent.stoppingDistance);
    float step = std::min(agent.speed * dt, remaining - agent.stoppingDistance + slack);
    vec3 at = feet;
    for (vec3 corner : c) {
        float seg = glm::length(corner - at);
        if (seg >= step) {
            at += (corner - at) * (seg > 0 ? step / seg : 0.0f);
            step = 0;
            break;
        }
        at = corner;
        step -= seg;
    }
    vec3 moved;
    if (!mesh->MoveAlongSurface(feet, at, moved)) return;
    agent.velocity_ = (moved - feet) / dt;
    agent.remaining_ = std::max(0.0f, remaining - glm::length(moved - feet));
    t.SetPosition(moved + up);

    vec3 flat(agent.velocity_.x, 0, agent.velocity_.z);
    if (agent.updateRotation && glm::length(flat) > 1e-4f) {
        quat want = LookRotation(flat);
        quat have = t.rotation();
        float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(have) * want)));
        float turn = agent.angularSpeed * dt;
        t.SetRotation(angle <= turn || angle < 1e-3f ? want : glm::slerp(have, want, turn / angle));
    }
}

}  // namespace engine
