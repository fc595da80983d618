/*
 * Connects animation to content loading and to worlds. Registration adds the two component types,
 * the JSON loaders for their assets, and a rule that walks built objects and reports targets their
 * clips and controllers cannot find. It is process-wide and takes effect once, while installation
 * is per world and adds an AnimationSystem where there is none.
 */
#include "engine/animation/RegisterAnimation.h"

#include <memory>
#include <set>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipBinding.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A curve naming a path that is not there would only be noticed, once, when the clip first plays;
// an event no component answers, or a look-at bone that is not there, ends the run then.
void CheckClipTargets(const std::vector<Object*>& built, std::vector<std::string>& errors) {
    // Shared by all objects of the pass: ten objects with the same fault yield one error line,
    // because lines are compared by their full text.
    std::set<std::string> seen;
    auto check = [&](const AnimationClip* clip, Object& root) {
        if (!clip) return;
        // Both functions share a signature, so one loop runs them. The set takes a copy of the
        // line, which leaves e intact for the move into errors.
        for (auto* missing : {&MissingCurveTargets, &MissingEventTargets})
            for (std::string& e : (*missing)(*clip, root))
                if (seen.insert(e).second) errors.push_back(std::move(e));
    };
    for (Object* o : built) {
        if (Animator* a = o->GetComponent<Animator>(); a && a->controller) {
            for (const AnimatorLayer& layer : a->controller->layers)
                for (const AnimatorState& state : layer.states)
                    check(state.clip, *o);
            // Look-at bones are looked up for the controller as a whole, so this runs once per
            // animator and not once per state.
            for (std::string& e : MissingLookAtBones(*a->controller, *o))
                if (seen.insert(e).second) errors.push_back(std::move(e));
        }
        // Not an else branch: an object that carries both components has both checked.
        if (ClipPlayer* p = o->GetComponent<ClipPlayer>())
            for (const AnimationClip* clip : p->clips)
                check(clip, *o);
    }
}

}  // namespace

void RegisterAnimationTypes() {
    static bool done = false;
    // A second call would otherwise add the rule and the loaders again.
    if (done) return;
    done = true;
    Types::RegisterComponent<Animator>("Animator");
    AddBuiltObjectsRule("clip curve and event targets, look-at bones", CheckClipTargets);
    Types::RegisterComponent<ClipPlayer>("ClipPlayer");
    Assets::RegisterLoader("AnimationClip",
                           [](const std::string& rel, const std::string&, const json* doc,
                              std::string& error) -> std::unique_ptr<Asset> {
                               // The document is dereferenced below, so a null one has to end here
                               // with an error.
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
    // Calling this again for the same world keeps the system it already has.
    if (!world.GetSystem<AnimationSystem>()) world.AddSystem(std::make_unique<AnimationSystem>());
}

}  // namespace engine
