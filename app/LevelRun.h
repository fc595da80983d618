#pragma once
#include <string>

#include "engine/core/World.h"

namespace app {

/// Watches one level being played (the first one of the run) and, when its result screen opens,
/// writes what happened as one JSON line and ends the run: the outcome, the real time from the
/// level's start, the shots fired, the enemies registered and killed, and the zones lost.
class LevelRun final : public engine::System {
  public:
    explicit LevelRun(std::string resultPath) : path_(std::move(resultPath)) {}

    void Layout() override;

    bool written() const { return written_; }

  private:
    void Write(bool won);

    std::string path_;
    bool started_ = false, written_ = false, inZone_ = false;
    float realTime_ = 0;
    long shots_ = 0, hits_ = 0, kills_ = 0;
    int zones_ = 0, zoneHits_ = 0, zoneKills_ = 0;
    size_t seenBullets_ = 0;
};

}  // namespace app
