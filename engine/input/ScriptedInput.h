#pragma once
#include <vector>

#include "engine/input/InputBackend.h"

namespace engine {

/// A timeline of pointer and key events by frame, for tests, replays and the autoplay bot. Events
/// are delivered at the start of their frame, in the order they were added; an event added for a
/// frame that has already started is delivered at the next frame start.
///
///     script.At(3).PointerDown(100, 200);
///     script.At(5).PointerMove(130, 190).At(6).PointerUp();
///
/// The bot, running inside a frame, calls Queue(...) methods without At: they land next frame.
class ScriptedInput final : public InputBackend {
  public:
    /// Later calls add events for this frame (until the next At or Next).
    ScriptedInput& At(long frame);
    /// Later calls add events for the next frame start, whatever frame that is.
    ScriptedInput& Next();

    ScriptedInput& PointerDown(float x, float y, int button = 0);
    ScriptedInput& PointerMove(float x, float y);
    /// Releases at the pointer's last known position.
    ScriptedInput& PointerUp(int button = 0);
    ScriptedInput& KeyDown(Key k);
    ScriptedInput& KeyUp(Key k);
    ScriptedInput& ScreenSize(int width, int height);
    ScriptedInput& Add(const InputEvent& e);

    /// Events not yet delivered.
    size_t pending() const;
    /// The last frame that has events (-1 when none).
    long lastFrame() const;

    void Poll(long frame, std::vector<InputEvent>& out) override;

  private:
    struct Entry {
        long frame;  // -1: the next poll
        InputEvent event;
    };
    std::vector<Entry> entries_;  // in order added
    long cursor_ = -1;
    vec2 lastPos_{0};
};

}  // namespace engine
