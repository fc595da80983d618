/*
 * Turns the wall-clock gaps between successive Layout calls into a list of frame times, kept only
 * for frames that start and finish in battle, then prints one summary and quits. Each call
 * compares this frame's battle and result-screen flags with those the call before it stored. The
 * list runs on across levels and is not cleared between them.
 */
#include "app/BattleClock.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

#include "app/ScreenOpen.h"
#include "engine/platform/Application.h"
#include "player/PlayerController.h"
#include "ui/FailedMenu.h"
#include "ui/FinishMenu.h"
#include "ui/UIController.h"
#include "weapons/RigLayout.h"

namespace app {

using namespace engine;

void BattleClock::Layout() {
    if (results_ >= levels_) return;
    const Clock::time_point now = Clock::now();
    const PlayerController* p = rig::LevelPlayer();
    const bool inBattle = p && p->inBattle;
    // Only frames that begin and end inside a zone: the frame that opens one also loads its wave.
    if (inBattle && wasInBattle_)
        frameMs_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
    wasInBattle_ = inBattle;
    if (const UIController* ui = UIController::instance.get()) {
        const bool over = (ui->finishMenu && IsOpen(&ui->finishMenu->object())) ||
                          (ui->failedMenu && IsOpen(&ui->failedMenu->object()));
        // Only the frame on which a result screen opens adds to `results_`, as `wasOver_` masks
        // those that follow. With `levels_` at 2, the first screen makes it 1 and the second
        // prints.
        if (over && !wasOver_ && ++results_ == levels_) {
            std::printf("%s\n", Report().c_str());
            std::fflush(stdout);
            Application::Quit();
        }
        wasOver_ = over;
    }
    // Measured last, so this system's own work falls outside the next frame's figure.
    last_ = Clock::now();
}

std::string BattleClock::Report() const {
    // Without samples the mean would divide by zero and back() would read an empty vector.
    if (frameMs_.empty()) return "battle-zone frames: 0";
    std::vector<double> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(sorted.size());
    char line[160];
    std::snprintf(line, sizeof line, "battle-zone frames: %zu, mean %.4f ms, median %.4f ms, slowest %.4f ms",
                  sorted.size(), mean, sorted[sorted.size() / 2], sorted.back());
    return line;
}

}  // namespace app
