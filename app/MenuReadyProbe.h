#pragma once
#include <chrono>

#include "engine/core/World.h"

namespace app {

/// --time-to-menu: after each frame's layout, checks whether a press on the main menu's PLAY
/// button would reach it (the menu open, the dark mask gone, the level loaded); the first time it
/// would, prints the time since the process started and the frame, and ends the run.
class MenuReadyProbe final : public engine::System {
  public:
    void Layout() override;
    bool ready() const { return ready_; }
    /// Whether a press on the main menu's PLAY button would reach it and start the loaded level now.
    static bool MenuTakesPresses();

    /// When the process started (static initialisation of the program).
    static std::chrono::steady_clock::time_point processStart();

  private:
    bool ready_ = false;
    long frames_ = 0;
};

}  // namespace app
