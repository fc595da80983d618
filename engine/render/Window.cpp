#include "engine/render/Window.h"
#ifndef __EMSCRIPTEN__

#include <GLFW/glfw3.h>

#include "engine/core/Screen.h"
#include "engine/render/DriverAllocations.h"

namespace engine {

namespace {
Window* gCurrent = nullptr;
std::string gGlfwError;
void OnGlfwError(int, const char* text) {
    gGlfwError = text ? text : "unknown GLFW error";
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (gCurrent) {
        error = "a window is already open";
        return nullptr;
    }
    DriverAllocations driver;
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        error = "cannot open a window: " + gGlfwError + " (is DISPLAY set? use --headless without a display)";
        return nullptr;
    }
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* w = glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!w) {
        error = "cannot create an OpenGL ES 3.0 window through EGL: " + gGlfwError;
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(w);
    glfwSwapInterval(options.vsync ? 1 : 0);
    std::unique_ptr<Window> win(new Window(w));
    gCurrent = win.get();
    return win;
}

Window* Window::current() {
    return gCurrent;
}

Window::~Window() {
    DriverAllocations driver;
    if (gCurrent == this) gCurrent = nullptr;
    glfwDestroyWindow(window_);
    glfwTerminate();
}

int Window::framebufferWidth() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return w;
}

int Window::framebufferHeight() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return h;
}

void Window::SyncScreenSize() const {
    if (Screen::sizeFromInput()) return;  // input (the live back end or a replay) owns it
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    if (w > 0 && h > 0) Screen::SetSize(w, h);  // keep the last size while minimised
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

}  // namespace engine
#endif  // __EMSCRIPTEN__
