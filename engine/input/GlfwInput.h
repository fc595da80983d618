#pragma once
#include <vector>

#include "engine/input/InputBackend.h"

struct GLFWwindow;

namespace engine {

/// Input from a GLFW window: the left mouse button is the finger (button 0), the right one is
/// button 1 ("Fire2"), keys map to Key. Positions are converted from GLFW's window coordinates
/// (y down) to framebuffer pixels with y from the bottom edge.
///
/// Installs the window's mouse-button, cursor-position and key callbacks, calling any that were
/// there before; one GlfwInput per window, destroyed before the window (its destructor puts the
/// previous callbacks back). The screen size is read from the framebuffer at every poll.
class GlfwInput final : public InputBackend {
  public:
    explicit GlfwInput(GLFWwindow* window);
    ~GlfwInput() override;
    GlfwInput(const GlfwInput&) = delete;
    GlfwInput& operator=(const GlfwInput&) = delete;

    /// Events gathered by the callbacks since the last poll (call after glfwPollEvents).
    void Poll(long frame, std::vector<InputEvent>& out) override;

    /// The key for a GLFW key code; Key::None for keys the game does not read.
    static Key FromGlfwKey(int glfwKey);
    /// A cursor position in window coordinates (y down) as framebuffer pixels with y up.
    static vec2 WindowToPixels(double x, double y, glm::ivec2 windowSize, glm::ivec2 framebufferSize);

  private:
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    vec2 ToPixels(double x, double y) const;

    GLFWwindow* window_;
    std::vector<InputEvent> queue_;
    glm::ivec2 lastSize_{0, 0};
    // Callbacks that were installed before ours (the window's owner may use them too); we chain.
    void (*prevMouseButton_)(GLFWwindow*, int, int, int) = nullptr;
    void (*prevCursor_)(GLFWwindow*, double, double) = nullptr;
    void (*prevKey_)(GLFWwindow*, int, int, int, int) = nullptr;
};

}  // namespace engine
