/*
 * Connects rendering to the rest of the engine: one function registers the component types under
 * their names along with the loaders, the other gives a world its RenderSystem, with or without a
 * window. Repeated calls do no work twice.
 */
#include "engine/render/RegisterRender.h"

#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Loaders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    // The flag belongs to the process, not to a world, so registration happens once however many
    // worlds are set up.
    static bool done = false;
    if (done) return;
    done = true;
    Types::RegisterComponent<Camera>("Camera");
    Types::RegisterComponent<MeshRenderer>("MeshRenderer");
    Types::RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    Types::RegisterComponent<ParticleEmitter>("ParticleEmitter");
    Types::RegisterComponent<LineRenderer>("LineRenderer");
    Types::RegisterComponent<SpriteRenderer>("SpriteRenderer");
    Types::RegisterComponent<Light>("Light");
    Types::RegisterComponent<RenderSettings>("RenderSettings");
    RegisterRenderLoaders();
}

void InstallRender(World& world, const EngineOptions& options) {
    // Checked per world: an existing system stays, whatever the options say this time.
    if (world.GetSystem<RenderSystem>()) return;
    if (options.headless) {
        world.AddSystem(std::make_unique<RenderSystem>());
        return;
    }
    // A window that cannot open leaves the null back end and the reason in error(): the caller
    // (the desktop loop) reports it once.
    world.AddSystem(RenderSystem::CreateWindowed(WindowOptions{}));
}

}  // namespace engine
