#pragma once

namespace engine {

/// Game time. One global scale slows everything that runs in game time.
class Time {
  public:
    static float scale();
    static void SetScale(float s);
    /// This frame's scaled step; inside the physics phase it is the fixed step.
    static float delta();
    static float unscaledDelta();
    /// Game clock: scaled seconds since start.
    static float now();
    /// Unscaled seconds since start.
    static float realNow();
    /// Game seconds per physics step (0.02): slow motion means fewer steps per real second.
    static float fixedDelta();
    static long frameCount();
};

}  // namespace engine
