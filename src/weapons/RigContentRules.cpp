/*
 * Compares what each gun rig says it needs with the animator controller on the same object. For
 * every rig found among the built objects, the states, bools and triggers from Needs are looked
 * up, and each missing one becomes an error line naming the controller.
 */
#include "weapons/RigContentRules.h"

#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "weapons/GunRig.h"

namespace {

bool HasParameter(const engine::AnimatorController& c, const std::string& name,
                  engine::AnimatorParameterType t) {
    // Name and type must both match: a trigger called "Run" does not satisfy a need for a bool
    // "Run".
    for (const engine::AnimatorParameter& p : c.parameters)
        if (p.name == name && p.type == t) return true;
    return false;
}

// A missing name would only show as one warning the first time the rig plays or sets it. Models
// share controllers, so each fault is told once per controller.
void CheckRigModels(const std::vector<engine::Object*>& built, std::vector<std::string>& errors) {
    std::set<std::string> seen;
    auto report = [&](std::string e) {
        // The message text is the key. Two models of one rig type sharing a controller without
        // "Fire" give one line; two different rig types give two, since the type is part of the
        // text.
        if (seen.insert(e).second) errors.push_back(std::move(e));
    };
    for (engine::Object* o : built)
        for (const auto& comp : o->components()) {
            const auto* rig = dynamic_cast<const GunRig*>(comp.get());
            if (!rig) continue;
            const std::string type = engine::Types::Of(*rig) ? engine::Types::Of(*rig)->name : "gun rig";
            const engine::Animator* a = o->GetComponent<engine::Animator>();
            if (!a || !a->controller) {
                report("the " + type + " on '" + o->name() +
                       "' needs an Animator with a controller on the same object");
                // Without a controller there is nothing to look the names up in.
                continue;
            }
            const engine::AnimatorController& c = *a->controller;
            const GunRig::AnimationNeeds needs = rig->Needs();
            for (const std::string& s : needs.states)
                if (c.layers.empty() || c.layers[0].FindState(s) < 0)
                    report(c.path() + ": layer 0 has no state '" + s + "', which " + type + " plays");
            for (const std::string& b : needs.bools)
                if (!HasParameter(c, b, engine::AnimatorParameterType::Bool))
                    report(c.path() + ": no bool parameter '" + b + "', which " + type + " sets");
            for (const std::string& t : needs.triggers)
                if (!HasParameter(c, t, engine::AnimatorParameterType::Trigger))
                    report(c.path() + ": no trigger '" + t + "', which " + type + " sets");
        }
}

}  // namespace

void RegisterRigContentRules() {
    engine::AddBuiltObjectsRule("gun-rig state machines", CheckRigModels);
}
