/*
 * Checks the two static conversions from GLFW terms to the engine's: cursor positions to
 * framebuffer pixels and key codes to Key values. Both are called with plain values, so no window
 * is opened.
 */
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "engine/input/GlfwInput.h"

namespace engine {
namespace {

TEST(GlfwInput, CursorPositionsBecomeFramebufferPixelsFromTheBottomEdge) {
    struct Case {
        double x, y;
        glm::ivec2 window, framebuffer;
        vec2 pixels;
    };
    // The y axis is flipped and both axes are scaled by framebuffer over window size. In the last
    // row the scale is 1.5: x is 10.5 * 1.5 = 15.75 and y is (100 - 0.5) * 1.5 = 149.25.
    const Case cases[] = {
        {0, 0, {540, 1170}, {540, 1170}, {0, 1170}},      // top-left corner
        {540, 1170, {540, 1170}, {540, 1170}, {540, 0}},  // bottom-right corner
        {100, 200, {540, 1170}, {540, 1170}, {100, 970}},
        {100, 200, {540, 1170}, {1080, 2340}, {200, 1940}},  // a display scaled by 2
        {10.5, 0.5, {100, 100}, {150, 150}, {15.75f, 149.25f}},
    };
    for (const Case& c : cases) {
        vec2 p = GlfwInput::WindowToPixels(c.x, c.y, c.window, c.framebuffer);
        EXPECT_FLOAT_EQ(p.x, c.pixels.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.pixels.y) << c.x << "," << c.y;
    }
}

TEST(GlfwInput, KeysTheGameReadsAreMapped) {
    // F1 stands for the keys without a mapping, which give Key::None.
    const std::pair<int, Key> cases[] = {
        {GLFW_KEY_W, Key::W},
        {GLFW_KEY_A, Key::A},
        {GLFW_KEY_1, Key::Alpha1},
        {GLFW_KEY_5, Key::Alpha5},
        {GLFW_KEY_LEFT_SHIFT, Key::LeftShift},
        {GLFW_KEY_UP, Key::UpArrow},
        {GLFW_KEY_RIGHT, Key::RightArrow},
        {GLFW_KEY_ESCAPE, Key::Escape},
        {GLFW_KEY_SPACE, Key::Space},
        {GLFW_KEY_F1, Key::None},
    };
    for (auto [glfw, key] : cases)
        EXPECT_EQ(GlfwInput::FromGlfwKey(glfw), key) << glfw;
}

}  // namespace
}  // namespace engine
