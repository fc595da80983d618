#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace engine {

/// RGBA8 pixels, rows from the bottom up (the GL order). Bump `version` after changing pixels
/// so the GPU copy is refreshed.
class Texture final : public Asset {
  public:
    Texture() = default;
    Texture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 255) {}
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint32_t version = 1;
    bool filterLinear = true;
    /// Larger picture files are not ours (the content limit of every file).
    static constexpr size_t kMaxFileBytes = size_t(16) << 20;

    /// Reads a PNG (or any format stb_image knows); returns an error text, empty on success.
    std::string LoadFile(const std::string& path);
    /// Decodes an image held in memory (a model's embedded PNG); error text, empty on success.
    std::string LoadMemory(const uint8_t* data, size_t size);
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};

}  // namespace engine
