#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

/// Opacity for a whole subtree: every graphic below is drawn with alpha times the product of the
/// groups above it. With blocksRaycasts off nothing below takes presses; with interactable off the
/// buttons below ignore them (but still block).
class CanvasGroup final : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void Describe(Fields<CanvasGroup>& f);
};

}  // namespace engine
