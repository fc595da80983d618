#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

/// Turns a browser's fingers and mouse into the one primary pointer the game reads (button 0):
/// the first finger (or the left mouse button) down owns it until it lifts; other fingers that go
/// down meanwhile are ignored, also after the owner lifts. Positions are already in pixels.
class PrimaryPointer {
  public:
    /// The id the mouse uses; touch ids are the browser's (never negative).
    static constexpr long kMouse = -1;

    void Down(long id, vec2 pos, std::vector<InputEvent>& out);
    void Move(long id, vec2 pos, std::vector<InputEvent>& out);
    /// A lift or a cancel: the owner's ends the press where it is.
    void Up(long id, vec2 pos, std::vector<InputEvent>& out);
    /// The owner's id, if a press is held.
    std::optional<long> owner() const { return owner_; }

  private:
    std::optional<long> owner_;
    vec2 last_{0};
};

/// A position in CSS pixels from the element's top-left as drawable pixels from the bottom-left,
/// scaled by the canvas's pixel size over its CSS size (the device pixel ratio on a phone).
vec2 CssToPixels(vec2 css, vec2 cssSize, glm::ivec2 canvasSize);

/// The key for a KeyboardEvent.code ("KeyA", "Digit1", "Space", "ArrowUp", ...); Key::None else.
Key KeyFromDomCode(std::string_view code);

}  // namespace engine
