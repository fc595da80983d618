#include "engine/Engine.h"

namespace engine {

void RegisterRenderTypes() {}
void InstallRender(World&, const EngineOptions&) {}

}  // namespace engine
