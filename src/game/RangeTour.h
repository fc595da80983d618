#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/Key.h"

/// A walk through the firing range by touch, for recordings and screenshots: from the main menu it
/// presses "RANGE", then, through the on-screen keys and the finger on the view, takes up each
/// keyboard rig in turn, fires it hip and aimed, reloads, throws a grenade, fires a grenade and a
/// rocket, walks and turns, slows time, draws and looses the bow, and presses "BACK". Everything goes through
/// the same input path a finger takes, so `--record` keeps it and `--replay` plays it back.
class RangeTour final : public engine::System {
  public:
    /// After layout, so buttons are where the player would see them.
    void Layout() override;
    bool finished() const { return finished_; }

  private:
    struct Step {
        enum class Kind { Tap, Hold, Release, Drag, Wait } kind;
        engine::Key key = engine::Key::None;  // Tap/Hold/Release an on-screen key; None: the view
        int frames = 0;                       // Wait: frames; Drag: pixels the pointer moves right
    };
    void Plan();
    bool Run(const Step& s);
    bool KeyAt(engine::Key k, engine::vec2& at) const;
    void OpenGroupOf(engine::Key k);
    void Down(engine::vec2 at);
    void Up();

    std::vector<Step> steps_;
    size_t next_ = 0;
    int wait_ = 30;
    bool inRange_ = false, finished_ = false, fingerDown_ = false;
    engine::vec2 finger_{0};
};
