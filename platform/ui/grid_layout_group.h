// Places the children in a grid of equal cells, row by row (or column by column) from a corner,
// as many per row as fit the width unless a column or row count is fixed.
#pragma once

#include <glm/vec2.hpp>

#include "platform/ui/layout_group.h"

namespace platform {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
  enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  glm::vec2 cellSize{100, 100};
  glm::vec2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;  // at least 1

  float PreferredSize(int axis) const override;
  void SetLayout(int axis) override;
  // Columns and rows the current children occupy.
  glm::ivec2 CellCounts() const;
};

}  // namespace platform
