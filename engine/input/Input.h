#pragma once
#include <string_view>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

/// The game's view of input for the current frame (the current world's InputSystem). With no
/// input system everything reads as idle.
///
/// Named buttons: "Fire1" (primary pointer, left Control), "Fire2" (secondary pointer button,
/// left Alt), "Fire3" (middle button, left Shift), "Jump" (Space). Axes: "Horizontal" (A/D, left/right
/// arrows), "Vertical" (S/W, down/up arrows), each -1, 0 or 1; "Mouse X", "Mouse Y": pointer motion this
/// frame, 0.1 per pixel. Unknown names read 0 / false and write one warning per name.
class Input {
  public:
    /// The pointer button went down this frame (0 is the primary pointer).
    static bool GetMouseButtonDown(int button);
    /// The pointer button is held this frame, including the frame it went down.
    static bool GetMouseButton(int button);
    /// The pointer button went up this frame.
    static bool GetMouseButtonUp(int button);
    /// Pointer position in pixels, x from the left edge, y from the bottom edge, z 0.
    static vec3 mousePosition();

    static bool GetKeyDown(Key k);
    static bool GetKey(Key k);
    static bool GetKeyUp(Key k);

    static bool GetButtonDown(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static float GetAxis(std::string_view name);
    /// Same as GetAxis: axes are not smoothed.
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
};

}  // namespace engine
