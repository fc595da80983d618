/*
 * Maps a sprite's pixel rectangle to texture coordinates and paints simple shapes into new
 * textures. MakeShape computes a signed distance for each pixel centre, turns it into alpha over
 * white, and hands the texture to a sprite that owns it.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

// tex must not be null. The raw pointer stays valid as long as the sprite, which owns the texture.
Sprite::Sprite(std::unique_ptr<Texture> tex) : owned_(std::move(tex)) {
    texture = owned_.get();
    rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
}

vec4 Sprite::uv() const {
    if (!texture || texture->width == 0 || texture->height == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    // In a 200 by 100 texture, the rect {50, 0, 100, 100} gives {0.25, 0, 0.75, 1}.
    return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

namespace {

// Signed distance to a rounded box of half extent 0.5 - r and corner radius r (unit square).
float RoundedBoxDistance(vec2 p, float r) {
    // q is measured from the inner box: the length term counts outside it, the min term inside it.
    // For r = 0.25 the point (0.5, 0) has q = (0.25, -0.25), so the distance is 0.25 + 0 - 0.25 =
    // 0, right on the edge.
    vec2 q = glm::abs(p) - vec2(0.5f - r);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

}  // namespace

std::unique_ptr<Sprite> Sprite::MakeShape(Shape shape, int size, float thickness) {
    size = std::max(size, 2);
    auto tex = std::make_unique<Texture>(size, size);
    float px = 1.0f / static_cast<float>(size);  // one pixel in unit-square terms
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            vec2 p{(static_cast<float>(x) + 0.5f) * px - 0.5f, (static_cast<float>(y) + 0.5f) * px - 0.5f};
            float d = 0;  // signed distance, negative inside
            switch (shape) {
                case Shape::Solid:
                    d = -1;
                    break;
                case Shape::Circle:
                    d = glm::length(p) - 0.5f;
                    break;
                case Shape::Ring:
                    // The ring's middle line lies half a thickness inside the unit square's edge,
                    // so the outer rim just touches it: thickness 0.2 fills radii 0.3 to 0.5.
                    d = std::abs(glm::length(p) - (0.5f - thickness * 0.5f)) - thickness * 0.5f;
                    break;
                case Shape::RoundedRect:
                    d = RoundedBoxDistance(p, std::clamp(thickness, 0.0f, 0.5f));
                    break;
            }
            // The edge fades over one pixel: a centre on the outline gets 0.5, one half a pixel or
            // more inside gets 1, and one as far outside gets 0.
            float coverage = std::clamp(0.5f - d / px, 0.0f, 1.0f);
            tex->SetPixel(x, y, 255, 255, 255, static_cast<uint8_t>(std::lround(coverage * 255)));
        }
    }
    auto sprite = std::make_unique<Sprite>(std::move(tex));
    if (shape == Shape::RoundedRect) {
        // The corners keep their roundness however the rectangle is stretched.
        const float b = std::ceil(std::clamp(thickness, 0.0f, 0.5f) * static_cast<float>(size)) + 1.0f;
        // For size 64 and thickness 0.15 this is ceil(9.6) + 1 = 11 pixels on each side.
        sprite->border = vec4(b);
    }
    return sprite;
}

}  // namespace engine
