#include "engine/Engine.h"

namespace engine {

void RegisterNavigationTypes() {}
void InstallNavigation(World&, const EngineOptions&) {}

}  // namespace engine
