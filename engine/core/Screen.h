#pragma once

namespace engine {

/// The size of the drawing surface in pixels. The window keeps it equal to its framebuffer;
/// headless runs keep whatever was set last (1080 x 2340 unless changed).
class Screen {
  public:
    static int width();
    static int height();
    /// Sets the size (headless runs and tests; the window calls it on resize).
    static void SetSize(int width, int height);
};

}  // namespace engine
