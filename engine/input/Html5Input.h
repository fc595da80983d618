#pragma once
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/PrimaryPointer.h"

namespace engine {

/// Input from the page's canvas through Emscripten's html5 events (web build only): the first
/// finger is the primary pointer (see PrimaryPointer), the left mouse button too, the right one
/// is button 1; keys by their KeyboardEvent.code. Positions are pixels of the screen the page
/// reports (its canvas's CSS size times the capped device pixel ratio), whatever size the drawing
/// buffer has. Touches are consumed, so the page neither
/// scrolls nor zooms nor synthesises mouse events from them.
///
/// Registers its callbacks on construction and removes them on destruction; one at a time.
class Html5Input final : public InputBackend {
  public:
    Html5Input();
    ~Html5Input() override;
    Html5Input(const Html5Input&) = delete;
    Html5Input& operator=(const Html5Input&) = delete;

    void Poll(long frame, std::vector<InputEvent>& out) override;

    /// Called by the callbacks (they get no object pointer of their own otherwise).
    /// Positions are the events' client coordinates (CSS pixels of the viewport).
    void Touch(int type, long id, vec2 client);
    void Mouse(int type, int button, vec2 client);
    void KeyEvent(bool down, const char* code);

  private:
    vec2 ToPixels(vec2 client) const;
    PrimaryPointer primary_;
    std::vector<InputEvent> queue_;
    glm::ivec2 lastSize_{0, 0};
};

}  // namespace engine
