/*
 * Opens, measures and closes the program's one window. Open refuses while `gCurrent` is set, lets
 * OpenContext make a GL context current and only then builds the Window, which the caller owns.
 * Destroying it clears `gCurrent` and tears down the context, after which Open can succeed again.
 * The lower half, left out under Emscripten, does the target's work with GLFW, whose error
 * callback leaves its text in `gGlfwError` for OpenContext's messages.
 */
#include "engine/render/Window.h"

#include "engine/core/Screen.h"

#ifndef __EMSCRIPTEN__
#include <GLFW/glfw3.h>

#include "engine/render/DriverAllocations.h"
#endif

namespace engine {

namespace {
Window* gCurrent = nullptr;
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (gCurrent) {
        error = "a window is already open";
        return nullptr;
    }
    GLFWwindow* handle = nullptr;
    if (!OpenContext(options, handle, error)) return nullptr;
    std::unique_ptr<Window> win(new Window(handle));
    // A plain pointer beside the caller's owning one; the destructor resets it, so current() is
    // null again once the window is gone.
    gCurrent = win.get();
    return win;
}

Window* Window::current() {
    return gCurrent;
}

Window::~Window() {
    if (gCurrent == this) gCurrent = nullptr;
    CloseContext();
}

int Window::framebufferWidth() const {
    int w = 0, h = 0;
    FramebufferSize(w, h);
    return w;
}

int Window::framebufferHeight() const {
    int w = 0, h = 0;
    FramebufferSize(w, h);
    return h;
}

void Window::SyncScreenSize() const {
    if (Screen::sizeFromInput()) return;  // input (the live back end or a replay) owns it
    int w = 0, h = 0;
    FramebufferSize(w, h);
    if (w > 0 && h > 0) Screen::SetSize(w, h);  // keep the last size while minimised
}

// The desktop: a GLFW window with an ES 3.0 context through EGL.
#ifndef __EMSCRIPTEN__

namespace {
// GLFW hands its error text to a callback rather than returning it, so the last one is kept here.
std::string gGlfwError;
void OnGlfwError(int, const char* text) {
    gGlfwError = text ? text : "unknown GLFW error";
}
}  // namespace

bool Window::OpenContext(const WindowOptions& options, GLFWwindow*& handle, std::string& error) {
    DriverAllocations driver;
    // GLFW allows this before glfwInit, and it has to come first for a failed init to leave its
    // text.
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        error = "cannot open a window: " + gGlfwError + " (is DISPLAY set? use --headless without a display)";
        return false;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    handle = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!handle) {
        error = "cannot create an OpenGL ES 3.0 window through EGL: " + gGlfwError;
        // No Window will exist to run CloseContext, so GLFW is shut down here.
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(handle);
    // The swap interval applies to the current context, so this follows glfwMakeContextCurrent.
    glfwSwapInterval(options.vsync ? 1 : 0);
    return true;
}

void Window::CloseContext() {
    DriverAllocations driver;
    glfwDestroyWindow(window_);
    glfwTerminate();
}

void Window::FramebufferSize(int& width, int& height) const {
    glfwGetFramebufferSize(window_, &width, &height);
}

bool Window::ShouldClose() const {
    return glfwWindowShouldClose(window_);
}
void Window::PollEvents() {
    glfwPollEvents();
}
void Window::SwapBuffers() {
    glfwSwapBuffers(window_);
}
void Window::SetRenderScale(float) {}  // a desktop window always draws at its full size

#endif  // __EMSCRIPTEN__

}  // namespace engine
