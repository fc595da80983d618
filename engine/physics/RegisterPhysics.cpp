#include "engine/Engine.h"

namespace engine {

void RegisterPhysicsTypes() {}
void InstallPhysics(World&, const EngineOptions&) {}

}  // namespace engine
