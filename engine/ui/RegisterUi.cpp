/*
 * Registers the UI component types by name with the content system, along with a rule that checks
 * the button calls of built objects, and gives a world its UiSystem. The two entry points are
 * guarded differently: type registration runs once per process, while the system is added once per
 * world. The rule only reports; it collects messages and changes no button.
 */
#include "engine/ui/RegisterUi.h"

#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyButton.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Recurses up to the root, so an object C under B under A yields "A/B/C".
std::string PathOf(const Object& o) {
    const Transform* parent = o.transform().parent();
    return parent ? PathOf(parent->object()) + "/" + o.name() : o.name();
}

// A call whose target has no such action does nothing when the button is pressed: a dead button.
void CheckButtonCalls(const std::vector<Object*>& built, std::vector<std::string>& errors) {
    for (Object* o : built) {
        const Button* b = o->GetComponent<Button>();
        if (!b) continue;
        // Works on a copy, so putting the button's single target/action pair in front of its
        // onClick list leaves the button itself untouched.
        std::vector<ButtonCall> calls = b->onClick;
        if (!b->action.empty()) calls.insert(calls.begin(), {b->target, b->action});
        for (const ButtonCall& c : calls) {
            // A call with an empty action is passed over, even when its target is null too.
            if (c.action.empty()) continue;
            Object* target = c.target.get();
            if (!target)
                errors.push_back("button '" + PathOf(*o) + "': its call of '" + c.action + "' has no target");
            else if (!Types::FindActionTarget(*target, c.action))
                errors.push_back("button '" + PathOf(*o) + "': no component on '" + PathOf(*target) +
                                 "' has the action '" + c.action + "' it calls");
        }
    }
}

}  // namespace

void RegisterUiTypes() {
    // The flag is shared by the whole process, so a second call adds neither the types nor the
    // rule again.
    static bool done = false;
    if (done) return;
    done = true;
    Types::RegisterComponent<Canvas>("Canvas");
    Types::RegisterComponent<RectTransform>("RectTransform");
    Types::RegisterComponent<Image>("Image");
    Types::RegisterComponent<Text>("Text");
    Types::RegisterComponent<CanvasGroup>("CanvasGroup");
    Types::RegisterComponent<Button>("Button");
    Types::RegisterComponent<KeyButton>("KeyButton");
    Types::RegisterComponent<ButtonGroup>("ButtonGroup");
    Types::RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    Types::RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
    AddBuiltObjectsRule("button calls", CheckButtonCalls);
}

void InstallUi(World& world, const EngineOptions&) {
    if (!world.GetSystem<UiSystem>()) world.AddSystem(std::make_unique<UiSystem>());
}

}  // namespace engine
