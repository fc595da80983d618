#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

/// Padding inside a layout group's rectangle, canvas pixels.
struct LayoutPadding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static void Describe(Fields<LayoutPadding>& f);
};

/// Arranges the active children with a RectTransform; runs in the Layout phase before the
/// children's own layout. Children keep their own size unless the group controls it.
class LayoutGroup : public Component {
  public:
    LayoutPadding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    /// Places the children now.
    virtual void Arrange() = 0;
};

}  // namespace engine
