#pragma once
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

/// Where input comes from: a window (GLFW), a browser page, or a script. The input system polls
/// it once at the start of every frame.
class InputBackend {
  public:
    virtual ~InputBackend() = default;
    /// Appends, in order, what happened since the previous poll. frame is the input system's frame
    /// number (0 for the first frame a world steps).
    virtual void Poll(long frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
