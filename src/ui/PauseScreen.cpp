#include "ui/PauseScreen.h"

#include "engine/content/Types.h"
#include "engine/platform/Application.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(PauseScreen);

void PauseScreen::Describe(Fields<PauseScreen>& f) {
    f.Field("screen", &PauseScreen::screen);
}

void PauseScreen::Refresh() {
    // Polled, not a focus listener: the frame loop still runs while the game's clock stands
    // still, and polling leaves nothing registered when the screen goes away.
    const bool paused = !Application::isFocused();
    if (screen && screen->activeSelf() != paused) screen->SetActive(paused);
}
