#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Draws a sprite as a quad in the object's XY plane, sized by the sprite's pixels per unit
/// (a sprite with no picture draws a 1 m white square).
class SpriteRenderer final : public Component {
  public:
    Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;

    static void Describe(Fields<SpriteRenderer>& f);

    /// Size in metres before the object's scale.
    vec2 size() const;

  protected:
    void OnLiveChanged(bool live) override;
};

}  // namespace engine
