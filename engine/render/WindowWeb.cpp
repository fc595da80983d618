#include "engine/render/Window.h"
#ifdef __EMSCRIPTEN__

#include <emscripten/em_js.h>
#include <emscripten/html5.h>

// The page's canvas with a WebGL 2 context. The page keeps the canvas's drawing buffer at the
// screen's size (its CSS size times the capped device pixel ratio) times the render scale; the
// browser presents after each animation frame.
namespace engine {

namespace {
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gContext = 0;
constexpr const char* kCanvas = "#canvas";

// clang-format off
// The page owns the canvas's size (its CSS box times the capped device pixel ratio is the screen);
// it sizes the drawing buffer by the scale. A page without the hook keeps its canvas as it is.
EM_JS(void, slowfire_page_render_scale, (float scale), {
    var page = Module["slowfire"];
    if (page && page.renderScale) page.renderScale(scale);
});
// clang-format on
}  // namespace

bool Window::OpenContext(const WindowOptions&, GLFWwindow*& handle, std::string& error) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = false;
    a.depth = true;
    // The renderer multisamples the scene itself, at a level the frame-time governor can lower.
    a.antialias = false;
    a.premultipliedAlpha = false;
    // Screenshots read the frame back after it was presented.
    a.preserveDrawingBuffer = false;
    a.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    gContext = emscripten_webgl_create_context(kCanvas, &a);
    if (gContext <= 0) {
        error = "this browser cannot draw WebGL 2 on the page's canvas";
        return false;
    }
    emscripten_webgl_make_context_current(gContext);
    handle = nullptr;  // the canvas has no GLFW window behind it
    return true;
}

void Window::CloseContext() {
    if (gContext > 0) emscripten_webgl_destroy_context(gContext);
    gContext = 0;
}

void Window::FramebufferSize(int& width, int& height) const {
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
}

bool Window::ShouldClose() const {
    return false;
}
void Window::PollEvents() {}
void Window::SwapBuffers() {}
void Window::SetRenderScale(float scale) {
    slowfire_page_render_scale(scale);
}

}  // namespace engine
#endif  // __EMSCRIPTEN__
