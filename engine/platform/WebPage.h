#pragma once
#include <string>

namespace engine {

/// What the engine asks of the web page around the canvas (web build); elsewhere each call does
/// nothing and says so by its result where it has one.
class WebPage {
  public:
    /// A short message over the game that fades by itself (a failed save, ...).
    static void Notice(const std::string& text);
    /// Replaces the game with an error screen that shows text (broken content, no WebGL 2).
    static void ShowError(const std::string& text);
    /// Tells the page the game drew its first frame (the loading screen goes).
    static void FirstFrame();
    /// Tells the page a named moment of the start came (the page keeps its time for tests).
    static void Mark(const std::string& name);
    /// navigator.vibrate; false where the browser has no vibration.
    static bool Vibrate(int milliseconds);
    /// Opens an http or https address in a new tab without giving it our window; false when the
    /// address is refused or the browser blocked the tab.
    static bool OpenTab(const std::string& url);
    /// One line on the browser's console.
    static void ConsoleLine(const std::string& text);
};

}  // namespace engine
