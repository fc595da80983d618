#pragma once
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

/// Pointer buttons: 0 is the primary pointer (the finger, the left mouse button).
inline constexpr int kPointerButtons = 3;

/// One raw input happening, as a back end reports it. Positions are pixels, x from the left
/// edge, y from the bottom edge.
struct InputEvent {
    enum class Type {
        PointerDown,  // button pressed at pos
        PointerUp,    // button released at pos
        PointerMove,  // pointer moved to pos
        KeyDown,
        KeyUp,
        ScreenSize,  // the drawable area is now size pixels
        Focus,       // the window gained (button 1) or lost (button 0) the focus
    };
    Type type = Type::PointerMove;
    int button = 0;  // PointerDown / PointerUp
    vec2 pos{0};     // pointer events
    Key key = Key::None;
    glm::ivec2 size{0, 0};  // ScreenSize

    bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
