/*
 * Turns GLFW's window callbacks into InputEvents. Each static callback finds its GlfwInput by
 * window, passes the call on to the callback that was installed before, then appends to queue_.
 * Poll moves that queue into the caller's vector, with a size event ahead of it when the
 * framebuffer has changed. Pointer positions go through ToPixels when the event arrives, so queued
 * events already hold framebuffer pixels.
 */
#include "engine/input/GlfwInput.h"

#include <GLFW/glfw3.h>

#include <unordered_map>

namespace engine {

namespace {

// GLFW callbacks carry only the window; the window's user pointer belongs to its owner.
std::unordered_map<GLFWwindow*, GlfwInput*>& Instances() {
    // Built on first use, so it does not depend on the order in which statics are initialised.
    static std::unordered_map<GLFWwindow*, GlfwInput*> m;
    return m;
}

// Uses find, not operator[], so asking about an unknown window adds no null entry.
GlfwInput* Find(GLFWwindow* w) {
    auto it = Instances().find(w);
    return it == Instances().end() ? nullptr : it->second;
}

}  // namespace

GlfwInput::GlfwInput(GLFWwindow* window) : window_(window) {
    // Registered before the callbacks are set, so each of them can find its instance from the
    // first call on.
    Instances()[window] = this;
    prevMouseButton_ = glfwSetMouseButtonCallback(window, &GlfwInput::OnMouseButton);
    prevCursor_ = glfwSetCursorPosCallback(window, &GlfwInput::OnCursor);
    prevKey_ = glfwSetKeyCallback(window, &GlfwInput::OnKey);
}

GlfwInput::~GlfwInput() {
    // A null previous callback is passed on as it is, which leaves the window with none.
    glfwSetMouseButtonCallback(window_, prevMouseButton_);
    glfwSetCursorPosCallback(window_, prevCursor_);
    glfwSetKeyCallback(window_, prevKey_);
    Instances().erase(window_);
}

vec2 GlfwInput::WindowToPixels(double x, double y, glm::ivec2 win, glm::ivec2 fb) {
    // On scaled displays the framebuffer has more pixels than the window has coordinates.
    double sx = win.x > 0 ? double(fb.x) / win.x : 1.0, sy = win.y > 0 ? double(fb.y) / win.y : 1.0;
    // Window 800x600, framebuffer 1600x1200, cursor (100, 50): both scales are 2, giving x 200 and
    // y 1200 - 100 = 1100. A zero window size falls back to scale 1 instead of dividing by zero.
    return {float(x * sx), float(fb.y - y * sy)};
}

// Both sizes are asked for on each call, so a resize between two events is taken into account.
vec2 GlfwInput::ToPixels(double x, double y) const {
    glm::ivec2 win, fb;
    glfwGetWindowSize(window_, &win.x, &win.y);
    glfwGetFramebufferSize(window_, &fb.x, &fb.y);
    return WindowToPixels(x, y, win, fb);
}

void GlfwInput::OnMouseButton(GLFWwindow* w, int button, int action, int mods) {
    GlfwInput* self = Find(w);
    if (!self) return;
    if (self->prevMouseButton_) self->prevMouseButton_(w, button, action, mods);
    int b = button == GLFW_MOUSE_BUTTON_LEFT     ? 0
            : button == GLFW_MOUSE_BUTTON_RIGHT  ? 1
            : button == GLFW_MOUSE_BUTTON_MIDDLE ? 2
                                                 : -1;
    // Other buttons make no event here, though the chained callback has already had them.
    if (b < 0 || (action != GLFW_PRESS && action != GLFW_RELEASE)) return;
    double x = 0, y = 0;
    // GLFW's button callback carries no position, so the cursor is asked for it.
    glfwGetCursorPos(w, &x, &y);
    InputEvent e;
    e.type = action == GLFW_PRESS ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
    e.button = b;
    e.pos = self->ToPixels(x, y);
    self->queue_.push_back(e);
}

void GlfwInput::OnCursor(GLFWwindow* w, double x, double y) {
    GlfwInput* self = Find(w);
    if (!self) return;
    if (self->prevCursor_) self->prevCursor_(w, x, y);
    InputEvent e;
    e.type = InputEvent::Type::PointerMove;
    e.pos = self->ToPixels(x, y);
    self->queue_.push_back(e);
}

void GlfwInput::OnKey(GLFWwindow* w, int key, int scancode, int action, int mods) {
    GlfwInput* self = Find(w);
    if (!self) return;
    if (self->prevKey_) self->prevKey_(w, key, scancode, action, mods);
    Key k = FromGlfwKey(key);
    // Dropping repeats means a held key gives one KeyDown, and leaves release as the only action
    // other than press below.
    if (k == Key::None || action == GLFW_REPEAT) return;
    InputEvent e;
    e.type = action == GLFW_PRESS ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    self->queue_.push_back(e);
}

void GlfwInput::Poll(long /*frame*/, std::vector<InputEvent>& out) {
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window_, &fw, &fh);
    // A minimised window can report 0x0. Skipping that keeps lastSize_, so restoring at the old
    // size sends nothing. lastSize_ starts at zero, so the first usable size is reported.
    if (fw > 0 && fh > 0 && (fw != lastSize_.x || fh != lastSize_.y)) {
        lastSize_ = {fw, fh};
        InputEvent e;
        e.type = InputEvent::Type::ScreenSize;
        e.size = lastSize_;
        out.push_back(e);
    }
    // Appended after the size event, so a reader going in order meets the new size first.
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

Key GlfwInput::FromGlfwKey(int k) {
    // Needs Key's letters, and below its digits, to be consecutive: GLFW_KEY_C becomes Key::A + 2.
    if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z) return static_cast<Key>(int(Key::A) + (k - GLFW_KEY_A));
    if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9) return static_cast<Key>(int(Key::Alpha0) + (k - GLFW_KEY_0));
    switch (k) {
        case GLFW_KEY_SPACE:
            return Key::Space;
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        case GLFW_KEY_ENTER:
            return Key::Return;
        case GLFW_KEY_TAB:
            return Key::Tab;
        case GLFW_KEY_BACKSPACE:
            return Key::Backspace;
        case GLFW_KEY_LEFT_SHIFT:
            return Key::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT:
            return Key::RightShift;
        case GLFW_KEY_LEFT_CONTROL:
            return Key::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL:
            return Key::RightControl;
        case GLFW_KEY_LEFT_ALT:
            return Key::LeftAlt;
        case GLFW_KEY_RIGHT_ALT:
            return Key::RightAlt;
        case GLFW_KEY_UP:
            return Key::UpArrow;
        case GLFW_KEY_DOWN:
            return Key::DownArrow;
        case GLFW_KEY_LEFT:
            return Key::LeftArrow;
        case GLFW_KEY_RIGHT:
            return Key::RightArrow;
        default:
            return Key::None;
    }
}

}  // namespace engine
