/*
 * Prepares a world for the engine: it registers the component types, takes the content root and
 * random seed from the options, then runs the Install calls in a fixed order, content first and
 * audio last.
 */
#include "engine/Engine.h"

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterAnimationTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterInputTypes();
    RegisterUiTypes();
    RegisterPlatformTypes();
}

void InitEngine(World& world, const EngineOptions& options) {
    RegisterEngineTypes();
    // An empty contentRoot leaves the root as it was, so one set earlier stays in force.
    if (!options.contentRoot.empty()) Assets::SetRoot(options.contentRoot);
    Random::Seed(options.seed);
    InstallContent(world);
    // Input first (edges), then the simulation services, then presentation.
    InstallInput(world, options);
    InstallPlatform(world, options);
    InstallPhysics(world, options);
    InstallNavigation(world, options);
    InstallAnimation(world, options);
    InstallUi(world, options);
    InstallRender(world, options);
    InstallAudio(world, options);
}

}  // namespace engine
