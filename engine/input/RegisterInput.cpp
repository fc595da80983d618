#include <memory>

#include "engine/Engine.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

void RegisterInputTypes() {}

void InstallInput(World& world, const EngineOptions&) {
    if (world.GetSystem<InputSystem>()) return;
    // Every world starts on a script; the desktop driver swaps in the window's back end.
    world.AddSystem(std::make_unique<InputSystem>(std::make_unique<ScriptedInput>()));
}

}  // namespace engine
