#include "engine/platform/RegisterPlatform.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/PlatformSystem.h"

namespace engine {

void RegisterPlatformTypes() {}

void InstallPlatform(World& world, const EngineOptions& options) {
    if (world.GetSystem<PlatformSystem>()) return;
    auto& platform = world.AddSystem(std::make_unique<PlatformSystem>());
    platform.startsPrograms = options.startsPrograms;
#ifndef __EMSCRIPTEN__
    // Analytics lines go beside a file store; otherwise (tests, memory store) they stay in memory.
    // The web build has no file store.
    if (auto* file = dynamic_cast<FileStore*>(world.store()))
        platform.SetAnalytics(std::make_unique<FileAnalytics>(file->folder()));
#endif
}

}  // namespace engine
