#pragma once
#include <string>

#include "engine/core/World.h"

namespace app {

/// Watches the levels being played and, as each one's result screen opens, appends what happened
/// as one JSON line: the outcome, the real time from the level's start, the shots fired, the
/// enemies registered and killed, the zones lost, the real time spent in slow motion, the arrows left stuck
/// (and those pinning a body) and the frame it ended on. After `levels` results it ends the run.
class LevelRun final : public engine::System {
  public:
    LevelRun(std::string resultPath, int levels) : path_(std::move(resultPath)), levels_(levels) {}

    void Layout() override;

  private:
    void Write(bool won);
    void CountArrows();

    std::string path_;
    int levels_, written_ = 0;
    long frame_ = 0;
    bool started_ = false, inZone_ = false;
    float realTime_ = 0, slowTime_ = 0;
    long shots_ = 0, hits_ = 0, kills_ = 0;
    int zones_ = 0, zoneHits_ = 0, zoneKills_ = 0;
    size_t seenBullets_ = 0;
    long arrows_ = 0, arrowsStuck_ = 0, arrowsPinning_ = 0;
};

}  // namespace app
