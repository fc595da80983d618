/*
 * Decodes pictures with stb_image into bottom-up RGBA8 rows and sets single pixels. LoadFile
 * passes its bytes to LoadMemory, which replaces the picture and raises `version` only after a
 * successful decode, so a failed load leaves the old one in place.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <vector>

#include "engine/core/FileIo.h"

namespace engine {

std::string Texture::LoadFile(const std::string& path) {
    // Through the engine's file reader, so a FIFO or a device in a picture's place is an error.
    std::vector<unsigned char> bytes;
    std::string error;
    if (!FileIo::Read(path, bytes, &error, kMaxFileBytes)) return error;
    if (std::string e = LoadMemory(bytes.data(), bytes.size()); !e.empty()) return path + ": " + e;
    return {};
}

std::string Texture::LoadMemory(const uint8_t* bytes, size_t size) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);
    // Tested before the cast to int below, the type stb_image takes for a length.
    if (size > kMaxFileBytes) return "the image is larger than a picture may be";
    unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    if (!data) return std::string("cannot decode image (") + stbi_failure_reason() + ")";
    width = w;
    height = h;
    // The 4 asked of the decoder makes this four bytes a pixel even when `n` reports 3.
    pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    ++version;
    return {};
}

void Texture::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

}  // namespace engine
