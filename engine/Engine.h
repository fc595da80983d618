#pragma once
#include "engine/animation/RegisterAnimation.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/core/EngineOptions.h"
#include "engine/input/RegisterInput.h"
#include "engine/navigation/RegisterNavigation.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/platform/RegisterPlatform.h"
#include "engine/render/RegisterRender.h"
#include "engine/ui/RegisterUi.h"

namespace engine {

class World;

/// Registers every engine type with the content system (idempotent).
void RegisterEngineTypes();
/// Installs the engine's systems on a world (content, physics, navigation, animation, UI,
/// render, audio, input) with the back ends the options name.
void InitEngine(World& world, const EngineOptions& options);

}  // namespace engine
