/*
 * Makes the UI component kinds known to the content system under fixed string names, and gives a
 * world the system that lays them out and routes presses to them. Registration works on
 * process-wide state and runs once, while installation works on the world passed in.
 */
#include "engine/ui/RegisterUi.h"

#include "engine/content/Types.h"
#include "engine/ui/Button.h"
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

void RegisterUiTypes() {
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
    Types::RegisterComponent<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    Types::RegisterComponent<GridLayoutGroup>("GridLayoutGroup");
}

void InstallUi(World& world, const EngineOptions&) {
    // A second UiSystem would lay out the same canvases and route the same presses again, so an
    // existing one is kept.
    if (!world.GetSystem<UiSystem>()) world.AddSystem(std::make_unique<UiSystem>());
}

}  // namespace engine
