/*
 * Reduces several touches and a mouse to one stream of button 0 events, and converts browser
 * positions and key codes to the engine's. A press sets the owner, moves and lifts from other ids
 * are dropped while it lasts, and the owner's lift frees the place for the next press.
 */
#include "engine/input/PrimaryPointer.h"

namespace engine {

namespace {
InputEvent Pointer(InputEvent::Type type, vec2 pos) {
    InputEvent e;
    e.type = type;
    e.button = 0;
    e.pos = pos;
    return e;
}
}  // namespace

void PrimaryPointer::Down(long id, vec2 pos, std::vector<InputEvent>& out) {
    if (owner_) return;
    owner_ = id;
    // The game reads the position before the press, as a mouse would have moved there first.
    out.push_back(Pointer(InputEvent::Type::PointerMove, pos));
    out.push_back(Pointer(InputEvent::Type::PointerDown, pos));
    last_ = pos;
}

void PrimaryPointer::Move(long id, vec2 pos, std::vector<InputEvent>& out) {
    // A mouse that only hovers still moves the pointer; a finger exists only while down.
    if (owner_ ? *owner_ != id : id != kMouse) return;
    // Repeated reports of the same position add no event.
    if (pos == last_) return;
    out.push_back(Pointer(InputEvent::Type::PointerMove, pos));
    last_ = pos;
}

void PrimaryPointer::Up(long id, vec2 pos, std::vector<InputEvent>& out) {
    if (!owner_ || *owner_ != id) return;
    // InputSystem::Advance counts only PointerMove toward the motion, so a lift at a new position
    // sends a move first to keep that last stretch.
    if (pos != last_) out.push_back(Pointer(InputEvent::Type::PointerMove, pos));
    out.push_back(Pointer(InputEvent::Type::PointerUp, pos));
    last_ = pos;
    owner_.reset();
}

// For a 400x800 CSS box on an 800x1600 canvas both scales are 2, so (100, 50) becomes (200, 1600 -
// 100) = (200, 1500). A side with no CSS size uses scale 1, which avoids dividing by zero.
vec2 CssToPixels(vec2 css, vec2 cssSize, glm::ivec2 canvas) {
    const float sx = cssSize.x > 0 ? float(canvas.x) / cssSize.x : 1.0f;
    const float sy = cssSize.y > 0 ? float(canvas.y) / cssSize.y : 1.0f;
    return {css.x * sx, float(canvas.y) - css.y * sy};
}

Key KeyFromDomCode(std::string_view code) {
    // Relies on consecutive letters in the enum: "KeyC" gives Key::A + 2, which is Key::C.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<Key>(int(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<Key>(int(Key::Alpha0) + (code[5] - '0'));
    struct Named {
        std::string_view code;
        Key key;
    };
    static constexpr Named named[] = {
        {"Space", Key::Space},
        {"Escape", Key::Escape},
        {"Enter", Key::Return},
        {"Tab", Key::Tab},
        {"Backspace", Key::Backspace},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"ControlRight", Key::RightControl},
        {"AltLeft", Key::LeftAlt},
        {"AltRight", Key::RightAlt},
        {"ArrowUp", Key::UpArrow},
        {"ArrowDown", Key::DownArrow},
        {"ArrowLeft", Key::LeftArrow},
        {"ArrowRight", Key::RightArrow},
    };
    for (const Named& n : named)
        if (n.code == code) return n.key;
    return Key::None;
}

}  // namespace engine
