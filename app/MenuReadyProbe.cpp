/*
 * Measures how long the program takes to reach a usable main menu. Layout asks MenuTakesPresses
 * each frame until it first says yes, then prints the time since gStart and ends the run.
 */
#include "app/MenuReadyProbe.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/GameController.h"
#include "game/GameCore.h"
#include "ui/MainMenu.h"
#include "ui/UIController.h"

namespace app {

using namespace engine;

namespace {
// Set during static initialisation, before main, so the figure includes engine start-up and
// content loading.
const std::chrono::steady_clock::time_point gStart = std::chrono::steady_clock::now();
}  // namespace

std::chrono::steady_clock::time_point MenuReadyProbe::processStart() {
    return gStart;
}

bool MenuReadyProbe::MenuTakesPresses() {
    UIController* ui = UIController::instance.get();
    GameCore* core = GameCore::instance.get();
    UiSystem* uiSystem = World::current().GetSystem<UiSystem>();
    // While scenes load some of these may not exist yet; that counts as not ready rather than as
    // an error.
    if (!ui || !core || !uiSystem || !ui->mainMenu || !ui->mainMenu->object().activeInHierarchy())
        return false;
    if (!GameController::instance || core->IsLoadInProgress()) return false;
    for (Button* b : ui->mainMenu->object().GetComponentsInChildren<Button>()) {
        if (b->action != "StartGame" || !b->interactable) continue;
        // The button's own position serves as the point of the trial press, and no real press is
        // sent.
        const vec3 p = b->transform().position();
        // The press must reach the button itself: the dark mask over the menu takes it otherwise.
        return uiSystem->ButtonAt(vec2(p.x, p.y)) == b;
    }
    return false;
}

void MenuReadyProbe::Layout() {
    // Counted before the check, so the first frame is reported as 1.
    ++frames_;
    if (ready_ || !MenuTakesPresses()) return;
    ready_ = true;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - gStart).count();
    std::printf("main menu takes presses after %.1f ms (frame %ld)\n", ms, frames_);
    std::fflush(stdout);
    Application::Quit();
}

}  // namespace app
