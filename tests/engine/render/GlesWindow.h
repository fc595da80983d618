#pragma once
// For the tests that draw through GLES 3 and read the frame back: a windowed renderer, or the reason
// there can be none here (the test then skips), and the frame's pixels.
#include <stb_image.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine::testing {

/// Opens a width x height window and adds its renderer to `world`. Null, with the reason in
/// `whyNot`, where there is no display server or no GLES 3 context: the caller skips with it.
inline RenderSystem* AddWindowedRenderer(World& world, int width, int height, std::string& whyNot) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        whyNot = "no display server (DISPLAY is unset); scripts/test runs this under Xvfb";
        return nullptr;
    }
    WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.vsync = false;  // reading frames back should not wait for a display's refresh
    std::unique_ptr<RenderSystem> owned = RenderSystem::CreateWindowed(wo);
    if (!owned->window()) {
        whyNot = "cannot open a GLES 3 window here: " + owned->error();
        return nullptr;
    }
    return &world.AddSystem(std::move(owned));
}

/// RGBA pixels of a frame, rows from the top.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    /// Reads back what the renderer drew; "" or the error.
    std::string Read(RenderSystem& rs) { return rs.WriteScreenshotPixels(width, height, rgba); }
    /// Loads a PNG as written; false when it cannot be read.
    bool LoadPng(const std::string& path) {
        int channels = 0;
        stbi_set_flip_vertically_on_load(0);
        unsigned char* d = stbi_load(path.c_str(), &width, &height, &channels, 4);
        if (!d) return false;
        rgba.assign(d, d + static_cast<size_t>(width) * height * 4);
        stbi_image_free(d);
        return true;
    }
    /// Throws out_of_range off the frame, so a point projected off screen fails the test.
    glm::ivec3 At(int x, int yFromTop) const {
        if (x < 0 || x >= width || yFromTop < 0 || yFromTop >= height)
            throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(yFromTop) +
                                    " is off the " + std::to_string(width) + "x" + std::to_string(height) +
                                    " frame");
        const uint8_t* p = &rgba[(static_cast<size_t>(yFromTop) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    /// The pixel under a screen point (pixels, y from the bottom, as Camera::WorldToScreenPoint gives).
    glm::ivec3 AtScreen(vec3 screen) const {
        return At(static_cast<int>(screen.x), height - 1 - static_cast<int>(screen.y));
    }
};

}  // namespace engine::testing
