#pragma once
#include <cstdint>
#include <string>

namespace engine {

class World;

/// How a world is put together: which back ends the services use.
struct EngineOptions {
    bool headless = true;  // null renderer and null audio, scripted input
    uint64_t seed = 1;
    std::string contentRoot;  // empty: the source tree's content/
};

/// Registers every engine type with the content system (idempotent).
void RegisterEngineTypes();
/// Installs the engine's systems on a world (content, physics, navigation, animation, UI,
/// render, audio, input) with the back ends the options name.
void InitEngine(World& world, const EngineOptions& options);

// One per module, each in its module's Register*.cpp.
void RegisterCoreTypes();
void RegisterPhysicsTypes();
void RegisterNavigationTypes();
void RegisterAnimationTypes();
void RegisterRenderTypes();
void RegisterModelTypes();
void RegisterAudioTypes();
void RegisterInputTypes();
void RegisterUiTypes();
void RegisterPlatformTypes();
void InstallPhysics(World& world, const EngineOptions& options);
void InstallNavigation(World& world, const EngineOptions& options);
void InstallAnimation(World& world, const EngineOptions& options);
void InstallRender(World& world, const EngineOptions& options);
void InstallAudio(World& world, const EngineOptions& options);
void InstallInput(World& world, const EngineOptions& options);
void InstallUi(World& world, const EngineOptions& options);
void InstallPlatform(World& world, const EngineOptions& options);

}  // namespace engine
