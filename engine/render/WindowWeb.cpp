#include "engine/render/Window.h"
#ifdef __EMSCRIPTEN__

#include <emscripten/html5.h>

#include "engine/core/Screen.h"

// The page's canvas with a WebGL 2 context. The page keeps the canvas's pixel size equal to its
// CSS size times the device pixel ratio; the browser presents after each animation frame.
namespace engine {

namespace {
Window* gCurrent = nullptr;
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gContext = 0;
constexpr const char* kCanvas = "#canvas";
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions&, std::string& error) {
    if (gCurrent) {
        error = "a window is already open";
        return nullptr;
    }
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = false;
    a.depth = true;
    a.antialias = true;
    a.premultipliedAlpha = false;
    // Screenshots read the frame back after it was presented.
    a.preserveDrawingBuffer = false;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    gContext = emscripten_webgl_create_context(kCanvas, &a);
    if (gContext <= 0) {
        error = "this browser cannot draw WebGL 2 on the page's canvas";
        return nullptr;
    }
    emscripten_webgl_make_context_current(gContext);
    std::unique_ptr<Window> win(new Window(nullptr));
    gCurrent = win.get();
    return win;
}

Window* Window::current() {
    return gCurrent;
}

Window::~Window() {
    if (gCurrent == this) gCurrent = nullptr;
    if (gContext > 0) emscripten_webgl_destroy_context(gContext);
    gContext = 0;
}

int Window::framebufferWidth() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return w;
}

int Window::framebufferHeight() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    return h;
}

void Window::SyncScreenSize() const {
    if (Screen::sizeFromInput()) return;  // input (the live back end or a replay) owns it
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

bool Window::ShouldClose() const {
    return false;
}
void Window::PollEvents() {}
void Window::SwapBuffers() {}

}  // namespace engine
#endif  // __EMSCRIPTEN__
