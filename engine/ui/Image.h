#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A coloured rectangle showing a sprite (or plain colour without one). With `filled` set only
/// the fraction fillAmount of it is drawn, from the left (or right) edge, the sprite cut with it.
class Image final : public Graphic {
  public:
    enum class FillOrigin { Left, Right };
    Sprite* sprite = nullptr;
    bool filled = false;
    float fillAmount = 1;  // 0..1, used when filled
    FillOrigin fillOrigin = FillOrigin::Left;
    bool preserveAspect = false;

    static void Describe(Fields<Image>& f);
    void Build(QuadList& out, float alpha) const override;
};

}  // namespace engine
