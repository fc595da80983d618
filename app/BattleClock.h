#pragma once
#include <chrono>
#include <vector>

#include "engine/core/World.h"

namespace app {

/// --battle-clock: times every whole frame step (simulation, null drawing and sound) while a
/// battle zone is on, from one frame's layout to the next; when the result screen of the last of
/// `levels` levels opens it prints how many such frames there were with their mean and median
/// time, and ends the run.
/// The web build's speed check runs the same program natively and as WebAssembly.
class BattleClock final : public engine::System {
  public:
    explicit BattleClock(int levels = 1) : levels_(levels) {}
    void Layout() override;

    /// The report line, e.g. "battle-zone frames: 812, mean 1.234 ms, median 1.101 ms".
    std::string Report() const;

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_{};
    int levels_, results_ = 0;
    bool wasInBattle_ = false, wasOver_ = false;
    std::vector<double> frameMs_;
};

}  // namespace app
