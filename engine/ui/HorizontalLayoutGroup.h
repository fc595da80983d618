#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Children side by side from left to right, `spacing` apart. With childControlWidth each gets an
/// equal share of the width; with childControlHeight each fills the height.
class HorizontalLayoutGroup final : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;

    static void Describe(Fields<HorizontalLayoutGroup>& f);
    void Arrange() override;
};

}  // namespace engine
