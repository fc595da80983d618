#pragma once
#include <string>

#include "engine/core/World.h"

namespace app {

/// What the page's tests read of a running game (web build): the frame, the time scale and
/// focus, the open screen, its buttons' centres in drawable pixels (y up), the aim mark, whether
/// a battle zone is on and how many shots were fired so far. Counts shots every frame, and tells
/// the page ("menuReady") the first time the main menu would start the loaded level.
class WebProbe final : public engine::System {
  public:
    void Layout() override;
    /// The state above as one JSON object.
    std::string State() const;

  private:
    long shots_ = 0;
    bool menuReadyMarked_ = false;
    size_t lastBullets_ = 0;
};

}  // namespace app
