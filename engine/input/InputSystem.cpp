#include "engine/input/InputSystem.h"

#include "engine/core/Screen.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

InputSystem::InputSystem(std::unique_ptr<InputBackend> backend) : backend_(std::move(backend)) {}
InputSystem::~InputSystem() = default;

void InputSystem::SetBackend(std::unique_ptr<InputBackend> backend) {
    backend_ = std::move(backend);
}

void InputSystem::BeginFrame() {
    events_.clear();
    if (backend_) backend_->Poll(frame_, events_);
    script_.Poll(frame_, events_);
    if (controlKeys_.empty()) {
        Advance(raw_, events_);
    } else {
        std::vector<InputEvent> all = events_;
        all.insert(all.end(), controlKeys_.begin(), controlKeys_.end());
        controlKeys_.clear();
        Advance(raw_, all);
    }
    state_ = raw_;
    if (raw_.pointerDown[0] && controlPress_ && controlPress_(raw_.pointer)) controlHolds_ = true;
    if (controlHolds_) {
        state_.pointerDown[0] = state_.pointerHeld[0] = state_.pointerUp[0] = state_.pointerPressed[0] =
            false;
        state_.pointerDelta = vec2(0);
        if (!raw_.pointerPressed[0]) controlHolds_ = false;
    }
    // Back ends, scripts and replays report the screen size through input, so a replay sees the
    // recorded size (even one equal to the default) whatever window it is shown in.
    for (const InputEvent& e : events_)
        if (e.type == InputEvent::Type::ScreenSize) {
            Screen::SetSizeFromInput(raw_.screen.x, raw_.screen.y);
            break;
        }
    ++frame_;
}

void InputSystem::QueueControlKey(Key k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    controlKeys_.push_back(e);
}

void InputSystem::Advance(InputState& s, const std::vector<InputEvent>& events) {
    for (int b = 0; b < kPointerButtons; ++b)
        s.pointerDown[b] = s.pointerUp[b] = false;
    s.keyDown.reset();
    s.keyUp.reset();
    s.pointerDelta = vec2(0);
    for (const InputEvent& e : events) {
        using T = InputEvent::Type;
        bool validButton = e.button >= 0 && e.button < kPointerButtons;
        int k = static_cast<int>(e.key);
        bool validKey = k > 0 && k < kKeyCount;
        switch (e.type) {
            case T::PointerMove:
                // Only motion counts toward the pointer axes: a finger landing elsewhere is no swipe.
                s.pointerDelta += e.pos - s.pointer;
                s.pointer = e.pos;
                break;
            case T::PointerDown:
                s.pointer = e.pos;
                if (validButton && !s.pointerPressed[e.button]) {
                    s.pointerDown[e.button] = true;
                    s.pointerPressed[e.button] = true;
                }
                break;
            case T::PointerUp:
                s.pointer = e.pos;
                if (validButton && s.pointerPressed[e.button]) {
                    s.pointerUp[e.button] = true;
                    s.pointerPressed[e.button] = false;
                }
                break;
            case T::KeyDown:
                if (validKey && !s.keyPressed[k]) {
                    s.keyDown[k] = true;
                    s.keyPressed[k] = true;
                }
                break;
            case T::KeyUp:
                if (validKey && s.keyPressed[k]) {
                    s.keyUp[k] = true;
                    s.keyPressed[k] = false;
                }
                break;
            case T::ScreenSize:
                if (e.size.x > 0 && e.size.y > 0) s.screen = e.size;
                break;
            case T::Focus:
                break;  // not pointer or key state: BeginFrame hands it to the application
        }
    }
    // A press released before the frame began still counts as held for that one frame, so code
    // that acts on "held" never misses a quick tap.
    for (int b = 0; b < kPointerButtons; ++b)
        s.pointerHeld[b] = s.pointerPressed[b] || s.pointerDown[b];
    s.keyHeld = s.keyPressed | s.keyDown;
}

}  // namespace engine
