#include "engine/Engine.h"

namespace engine {

void RegisterAnimationTypes() {}
void InstallAnimation(World&, const EngineOptions&) {}

}  // namespace engine
