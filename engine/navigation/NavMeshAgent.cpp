/*
 * Keeps the agent's destination and plan state, while the walking itself is left to
 * NavigationSystem, with which OnEnable registers the agent. Dropping the plan and its corners
 * together is how ResetPath and Warp make the old path unusable; only ResetPath also forgets the
 * destination.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

void NavMeshAgent::Describe(Fields<NavMeshAgent>& f) {
    f.Field("speed", &NavMeshAgent::speed);
    f.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    f.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    f.Field("updateRotation", &NavMeshAgent::updateRotation);
    f.Field("radius", &NavMeshAgent::radius);
    f.Field("height", &NavMeshAgent::height);
    f.Field("baseOffset", &NavMeshAgent::baseOffset);
    f.Field("isStopped", &NavMeshAgent::isStopped);
}

void NavMeshAgent::OnEnable() {
    if (auto* sys = object().world().GetSystem<NavigationSystem>()) sys->Register(*this);
}

void NavMeshAgent::OnDisable() {
    // A disabled agent forgets its path and stays where it stands.
    ResetPath();
}

bool NavMeshAgent::SetDestination(vec3 target) {
    destination_ = target;
    hasDestination_ = true;
    auto* sys = object().world().GetSystem<NavigationSystem>();
    // Meshes are looked up at the walked surface, not the object's origin: an origin at y = 3 with
    // baseOffset 1 gives feet at y = 2. The destination is already stored by then, even if the
    // result is false.
    vec3 feet = transform().position() - vec3(0, baseOffset, 0);
    return sys && sys->MeshFor(object().scene(), feet) != nullptr;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    planned_ = false;
    corners_.clear();
    remaining_ = 0;
    velocity_ = vec3(0);
}

bool NavMeshAgent::Warp(vec3 p) {
    auto* sys = object().world().GetSystem<NavigationSystem>();
    const NavMesh* mesh = sys ? sys->MeshFor(object().scene(), p) : nullptr;
    vec3 onMesh;
    if (!mesh || !mesh->SamplePosition(p, onMesh, 4)) return false;
    transform().SetPosition(onMesh + vec3(0, baseOffset, 0));
    // The old corners led from the place just left; the destination is kept.
    planned_ = false;
    corners_.clear();
    return true;
}

}  // namespace engine
