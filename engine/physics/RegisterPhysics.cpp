/*
 * Registers the physics components by name for content and gives a world its PhysicsSystem.
 */
#include "engine/physics/RegisterPhysics.h"

#include "engine/content/Types.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsTypes() {
    // Makes repeated calls harmless; the flag is not guarded for a first call from several
    // threads.
    static bool done = false;
    if (done) return;
    done = true;
    Types::RegisterComponent<Rigidbody>("Rigidbody");
    Types::RegisterComponent<BoxCollider>("BoxCollider");
    Types::RegisterComponent<SphereCollider>("SphereCollider");
    Types::RegisterComponent<CapsuleCollider>("CapsuleCollider");
    Types::RegisterComponent<Joint>("Joint");
}

void InstallPhysics(World& world, const EngineOptions&) {
    // A world that already has a system keeps it, along with its bodies.
    if (!world.GetSystem<PhysicsSystem>()) world.AddSystem(std::make_unique<PhysicsSystem>());
}

}  // namespace engine
