#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct QuadList;
class RectTransform;

/// Base of what a canvas draws (Image, Text). With raycastTarget set it takes pointer presses,
/// so it blocks whatever lies beneath it.
class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    /// Colour multiplied in by a button's pressed or disabled look (not authored).
    Color tint{1, 1, 1, 1};

    RectTransform* rectTransform() const;
    /// Appends this graphic's triangles in screen pixels; alpha is the product of the canvas
    /// groups above it.
    virtual void Build(QuadList& out, float alpha) const = 0;

  protected:
    vec4 FinalColor(float alpha) const;
};

}  // namespace engine
