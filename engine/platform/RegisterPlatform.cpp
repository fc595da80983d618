#include "engine/Engine.h"

namespace engine {

void RegisterPlatformTypes() {}
void InstallPlatform(World&, const EngineOptions&) {}

}  // namespace engine
