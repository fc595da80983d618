#pragma once

namespace engine {

/// The size of the screen the game sees, in pixels. Input sets it (a window's or page's back end
/// reports its size as input, and a replay reports the recorded size); a window without input
/// keeps it equal to its framebuffer; headless runs keep whatever was set last (1080 x 2340
/// unless changed). The renderer scales this screen to the surface it draws into.
class Screen {
  public:
    static int width();
    static int height();
    /// Sets the size (headless runs and tests; a window without input on resize).
    static void SetSize(int width, int height);
    /// Sets the size as input reported it: from then on a window no longer overrides it.
    static void SetSizeFromInput(int width, int height);
    static bool sizeFromInput();
};

}  // namespace engine
