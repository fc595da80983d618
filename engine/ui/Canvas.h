#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// The root of a screen-space interface, drawn over every camera. Its children are laid out in
/// reference pixels (1080 x 2340 portrait by default); the canvas scales them to the screen,
/// matching width, height or (by default) a logarithmic mix of the two. Put the canvas on a
/// root object (it owns its transform: position at the screen centre, scale = scaleFactor()).
class Canvas final : public Component {
  public:
    vec2 referenceResolution{1080, 2340};
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height
    int sortingOrder = 0;             // higher draws on top

    static void Describe(Fields<Canvas>& f);

    /// Screen pixels per reference pixel for the current Screen size.
    float scaleFactor() const;
    /// Sets the canvas transform and rectangle from the Screen size.
    void Fit();

    void OnCreate() override { Fit(); }

  protected:
    void OnLiveChanged(bool live) override;
};

}  // namespace engine
