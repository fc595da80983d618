#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Children in cells of cellSize, row by row from the top left. Columns: constraintCount when
/// set (> 0), otherwise as many as fit the width.
class GridLayoutGroup final : public LayoutGroup {
  public:
    vec2 cellSize{100, 100};
    vec2 spacing{0, 0};
    int constraintCount = 0;

    static void Describe(Fields<GridLayoutGroup>& f);
    void Arrange() override;
    /// Columns used for the current rectangle and child count.
    int columns(int childCount) const;
};

}  // namespace engine
