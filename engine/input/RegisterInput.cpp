#include "engine/Engine.h"

namespace engine {

void RegisterInputTypes() {}
void InstallInput(World&, const EngineOptions&) {}

}  // namespace engine
