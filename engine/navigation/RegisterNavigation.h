#pragma once
#include "engine/core/EngineOptions.h"

namespace engine {

class World;

/// Registers the module's component and asset types with the content system (idempotent).
void RegisterNavigationTypes();
/// Adds the module's system to world unless it has one.
void InstallNavigation(World& world, const EngineOptions& options);

}  // namespace engine
