#include "engine/Engine.h"

namespace engine {

void RegisterUiTypes() {}
void InstallUi(World&, const EngineOptions&) {}

}  // namespace engine
