#include "engine/Engine.h"

namespace engine {

void RegisterAudioTypes() {}
void InstallAudio(World&, const EngineOptions&) {}

}  // namespace engine
