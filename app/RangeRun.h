#pragma once
#include <string>

#include "engine/core/World.h"

namespace app {

/// Watches a visit to the firing range and, when play is back at the main menu, appends what
/// happened there as one JSON line: shots of each keyboard rig and of the bow, their reloads, grenades
/// thrown, explosions, target hits, the weapons taken up, and the time scale and screen it came back to.
class RangeRun final : public engine::System {
  public:
    explicit RangeRun(std::string resultPath) : path_(std::move(resultPath)) {}

    void Layout() override;

  private:
    void Write();

    std::string path_;
    bool inRange_ = false, written_ = false;
    long frame_ = 0, backAt_ = -1;
    long sniperShots_ = 0, sniperReloads_ = 0, launcherShots_ = 0, launcherReloads_ = 0;
    long rocketShots_ = 0, rocketReloads_ = 0, grenades_ = 0, explosionsAtStart_ = 0, hitsAtStart_ = 0;
    int sniperAmmo_ = -1, launcherAmmo_ = -1, rocketAmmo_ = -1;
    bool sniperReloading_ = false, launcherReloading_ = false, rocketReloading_ = false;
    bool rocketHidden_ = false, bowHeld_ = false;
    long bowShots_ = 0;
    long sniperAimedAt_ = -1, launcherAimedAt_ = -1, rocketAimedAt_ = -1;  // first frame aimed
    int taken_ = 0;                                                        // bit per rig taken up
    float lowestScale_ = 1;
};

}  // namespace app
