#include "engine/animation/RegisterAnimation.h"

#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/Assets.h"
#include "engine/content/Types.h"
#include "engine/core/World.h"

namespace engine {

void RegisterAnimationTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Types::RegisterComponent<Animator>("Animator");
    Types::RegisterComponent<ClipPlayer>("ClipPlayer");
    Assets::RegisterLoader("AnimationClip",
                           [](const std::string& rel, const std::string&, const json* doc,
                              std::string& error) -> std::unique_ptr<Asset> {
                               if (!doc) {
                                   error = rel + ": an animation clip must be a JSON file";
                                   return nullptr;
                               }
                               return AnimationClip::FromJson(*doc, rel, error);
                           });
    Assets::RegisterLoader("AnimatorController",
                           [](const std::string& rel, const std::string&, const json* doc,
                              std::string& error) -> std::unique_ptr<Asset> {
                               if (!doc) {
                                   error = rel + ": an animator controller must be a JSON file";
                                   return nullptr;
                               }
                               return AnimatorController::FromJson(*doc, rel, error);
                           });
}

void InstallAnimation(World& world, const EngineOptions&) {
    if (!world.GetSystem<AnimationSystem>()) world.AddSystem(std::make_unique<AnimationSystem>());
}

}  // namespace engine
