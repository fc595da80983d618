#pragma once
#include <memory>
#include <string>

struct GLFWwindow;

namespace engine {

struct WindowOptions {
    int width = 540;  // portrait by default
    int height = 1170;
    std::string title = "Slowfire";
    bool visible = true;
    bool vsync = true;
};

/// A GLFW window with an OpenGL ES 3.0 context created through EGL (the GL that WebGL 2 offers).
/// One per process. Its context is current on the creating thread.
class Window {
  public:
    /// Opens the window; null with error set when no display or no GLES 3 context can be had.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    /// The open window, or null (headless).
    static Window* current();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The GLFW handle, for input callbacks and the main loop.
    GLFWwindow* glfw() const { return window_; }
    /// Drawable size in pixels (differs from the window size on scaled displays).
    int framebufferWidth() const;
    int framebufferHeight() const;
    /// Copies the framebuffer size into Screen; the render system calls it every frame.
    void SyncScreenSize() const;
    /// The drawing buffer's share of the screen in each direction (the web page resizes its
    /// canvas's buffer; a desktop window draws at its full size).
    void SetRenderScale(float scale);
    bool ShouldClose() const;
    void PollEvents();
    void SwapBuffers();

  private:
    explicit Window(GLFWwindow* w) : window_(w) {}
    // Each target's half (Window.cpp for GLFW, WindowWeb.cpp for the page's canvas): the context
    // made current, or false with the error; its teardown; the drawable's size.
    static bool OpenContext(const WindowOptions& options, GLFWwindow*& handle, std::string& error);
    void CloseContext();
    void FramebufferSize(int& width, int& height) const;

    GLFWwindow* window_ = nullptr;
};

}  // namespace engine
