#pragma once
#include <memory>

#include "engine/content/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// A picture: a rectangle of a texture. Loaded from PNG files, from JSON files with
/// "type": "Sprite" (procedural shapes), or made by code and registered with Assets::Add.
class Sprite final : public Asset {
  public:
    Sprite() = default;
    /// A sprite over the whole of a texture it owns.
    explicit Sprite(std::unique_ptr<Texture> tex);

    const Texture* texture = nullptr;
    vec4 rect{0, 0, 0, 0};  // x, y, width, height in texture pixels (y from the bottom)
    vec2 pivot{0.5f, 0.5f};
    /// Left, bottom, right and top border in texture pixels: a sprite with a border is drawn
    /// nine-sliced by UI images, its corners kept at their size while the middle stretches.
    vec4 border{0, 0, 0, 0};
    float pixelsPerUnit = 100;

    /// Texture coordinates of the rectangle: min (u, v) and max (u, v).
    vec4 uv() const;
    vec2 size() const { return {rect.z, rect.w}; }

    /// A white disc, ring or rounded rectangle of `size` pixels, anti-aliased (UI marks and bars).
    enum class Shape { Solid, Circle, Ring, RoundedRect };
    static std::unique_ptr<Sprite> MakeShape(Shape shape, int size, float thickness = 0.15f);

  private:
    std::unique_ptr<Texture> owned_;
};

}  // namespace engine
