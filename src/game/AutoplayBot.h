#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {
class Object;
class ScriptedInput;
}  // namespace engine
class GameController;

/// Plays the game through the same input path as a finger: it presses the buttons of whatever
/// screen is open at their screen positions, and in a battle zone drags the pointer until the aim
/// mark covers the nearest enemy that can be killed, holding to fire. In idle mode it presses
/// the same buttons but never aims or fires.
class AutoplayBot final : public engine::System {
  public:
    enum class Mode { Play, Idle };
    explicit AutoplayBot(Mode mode) : mode_(mode) {}

    /// After layout, so buttons are where the player would see them.
    void Layout() override;

    long presses() const { return presses_; }

  private:
    bool PressButton(engine::Object* screen, const std::string& action);
    void Tap(engine::vec2 at);
    void Battle();
    void ReleaseFinger();
    engine::ScriptedInput* Script();

    Mode mode_;
    long cooldown_ = 0;
    long presses_ = 0;
    bool fingerDown_ = false;
    engine::vec2 finger_{0};
    engine::Ref<GameController> tappedFor_;  // the level whose first touch was made
};
