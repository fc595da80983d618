/*
 * Registers the navigation components by name with the content system and gives a world its
 * navigation system.
 */
#include "engine/navigation/RegisterNavigation.h"

#include "engine/content/Types.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshVolume.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

void RegisterNavigationTypes() {
    // One flag for the whole process, whereas InstallNavigation checks each world, so a second
    // world still gets its own system.
    static bool done = false;
    if (done) return;
    done = true;
    Types::RegisterComponent<NavMeshAgent>("NavMeshAgent");
    Types::RegisterComponent<NavMeshVolume>("NavMeshVolume");
}

void InstallNavigation(World& world, const EngineOptions&) {
    if (!world.GetSystem<NavigationSystem>()) world.AddSystem(std::make_unique<NavigationSystem>());
}

}  // namespace engine
