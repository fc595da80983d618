#pragma once
#include <cstdint>
#include <random>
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
/// the same buttons but never aims or fires. In human mode it plays like a person: it reacts
/// after a human reaction time, drags at a finger's speed with an overshoot and a little aim
/// error, lifts its finger at the glass's edges and now and then hesitates, all drawn from the
/// seed.
class AutoplayBot final : public engine::System {
  public:
    enum class Mode { Play, Idle, Human };
    explicit AutoplayBot(Mode mode, uint64_t seed = 1) : mode_(mode), random_(seed) {}

    /// After layout, so buttons are where the player would see them.
    void Layout() override;

    long presses() const { return presses_; }

  private:
    bool PressButton(engine::Object* screen, const std::string& action);
    void Tap(engine::vec2 at);
    void Battle();
    void ReleaseFinger();
    engine::ScriptedInput* Script();
    /// Moves the finger toward where the aim should go (an ideal drag, or a person's).
    void Drag(engine::vec2 target, engine::vec2 aim, const engine::Object* enemy);
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    float Normal(float mean, float sd) { return std::normal_distribution<float>(mean, sd)(random_); }

    Mode mode_;
    long cooldown_ = 0;
    long presses_ = 0;
    bool fingerDown_ = false;
    engine::vec2 finger_{0};
    engine::Ref<GameController> tappedFor_;  // the level whose first touch was made

    // The human-like player's state: who it is after, and what its hand is doing.
    std::mt19937_64 random_;
    const engine::Object* target_ = nullptr;  // compared only, never dereferenced
    float waitLeft_ = 0;                      // reaction or hesitation still to sit out, real seconds
    engine::vec2 aimError_{0};                // where on the target this drag ends, pixels
    engine::vec2 overshoot_{0};               // past the target on the way there, pixels
    bool overshooting_ = false;
    float onGoal_ = 0;       // real seconds the mark has sat where it was dragged
    float fingerSpeed_ = 0;  // pixels a second, drawn once
};
