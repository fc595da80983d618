#include "engine/input/RegisterInput.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

void RegisterInputTypes() {}

void InstallInput(World& world, const EngineOptions&) {
    if (world.GetSystem<InputSystem>()) return;
    // Every world starts with only its script; the desktop driver adds the window's back end.
    world.AddSystem(std::make_unique<InputSystem>());
}

}  // namespace engine
