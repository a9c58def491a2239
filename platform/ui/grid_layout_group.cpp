/*
 * Works out how many columns and rows a grid has, how large it wants to be, and where each child's
 * cell goes. SetLayout takes its counts from CellCounts, turns each child's index into a column
 * and row, and writes one axis per call. PreferredSize reaches its own counts, because a flexible
 * width cannot depend on the width being asked for. A flexible height does read the current width,
 * so the width has to be settled before axis 1 is handled.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/reflection/type_registry.h"
#include "platform/ui/rect_transform.h"

namespace platform {

namespace {
// Division rounded up, so a partly filled row still counts: 7 children in 3 columns give (7 + 2) /
// 3 = 3 rows.
int CeilDiv(int a, int b) {
  return b <= 0 ? a : (a + b - 1) / b;
}

// How many cells of `cell` with `spacing` fit in `length` (at least 1).
int Fit(float length, float cell, float spacing) {
  // Cells that take up no room fit without limit; callers cap the result at the child count.
  if (cell + spacing <= 0) return INT_MAX;
  // n cells need only n - 1 gaps, so one spacing is added to the length first: 320 with cells of
  // 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps an exact fit from being rounded
  // down.
  return std::max(1, static_cast<int>(std::floor((length + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

glm::ivec2 GridLayoutGroup::CellCounts() const {
  const int n = LayoutChildCount();
  if (n == 0) return {0, 0};
  const int fixed = std::max(1, constraintCount);
  int cx = 1, cy = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cx = fixed;
    cy = CeilDiv(n, cx);
  } else if (constraint == Constraint::FixedRowCount) {
    cy = fixed;
    cx = CeilDiv(n, cy);
  } else {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    cx = Fit(r.width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x);
    cy = Fit(r.height - static_cast<float>(padding.vertical()), cellSize.y, spacing.y);
  }
  // The main axis is capped at the child count and the other at the lines that then remain: 5
  // children where 3 by 4 cells fit give 3 columns and 2 rows.
  if (startAxis == Axis::Horizontal)
    return {std::clamp(cx, 1, n), std::clamp(cy, 1, CeilDiv(n, std::min(cx, n)))};
  return {std::clamp(cx, 1, CeilDiv(n, std::min(cy, n))), std::clamp(cy, 1, n)};
}

float GridLayoutGroup::PreferredSize(int axis) const {
  const int n = LayoutChildCount();
  const int fixed = std::max(1, constraintCount);
  if (axis == 0) {
    if (n == 0) return static_cast<float>(padding.horizontal());
    int columns = 0;
    if (constraint == Constraint::FixedColumnCount)
      columns = fixed;
    else if (constraint == Constraint::FixedRowCount)
      columns = CeilDiv(n, fixed);
    else
      columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    // Every column brings a spacing, so the one after the last is taken off: 3 columns of 100 with
    // gaps of 10 need 330 - 10 = 320.
    return static_cast<float>(padding.horizontal()) +
           (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
  }
  if (n == 0) return static_cast<float>(padding.vertical());
  int rows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    rows = CeilDiv(n, fixed);
  } else if (constraint == Constraint::FixedRowCount) {
    rows = fixed;
  } else {
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    const int columns =
        std::min(n, Fit(width - static_cast<float>(padding.horizontal()), cellSize.x, spacing.x));
    rows = CeilDiv(n, columns);
  }
  return static_cast<float>(padding.vertical()) +
         (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
}

void GridLayoutGroup::SetLayout(int axis) {
  const glm::ivec2 counts = CellCounts();
  if (counts.x == 0) return;
  const int perMainAxis = startAxis == Axis::Horizontal ? counts.x : counts.y;
  const glm::vec2 required(
      static_cast<float>(counts.x) * cellSize.x + static_cast<float>(counts.x - 1) * spacing.x,
      static_cast<float>(counts.y) * cellSize.y + static_cast<float>(counts.y - 1) * spacing.y);
  const float start = GetStartOffset(axis, required[axis]);
  const int corner = static_cast<int>(startCorner);
  // Odd corner values are the right-hand ones and values from 2 up the lower ones, so each axis
  // can be mirrored by itself.
  const bool flip = axis == 0 ? corner % 2 == 1 : corner / 2 == 1;
  ForEachLayoutChild([&](RectTransform& child, int i) {
    int x = 0, y = 0;
    if (startAxis == Axis::Horizontal) {
      // With 3 cells per row, child 4 lands in column 1, row 1.
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    int cellIndex = axis == 0 ? x : y;
    // Mirroring counts from the far end: with 3 columns, index 0 becomes 2.
    if (flip) cellIndex = (axis == 0 ? counts.x : counts.y) - 1 - cellIndex;
    const float step = cellSize[axis] + spacing[axis];
    SetChildAlongAxis(child, axis, start + step * static_cast<float>(cellIndex), cellSize[axis]);
  });
}

}  // namespace platform

using platform::GridLayoutGroup;
THRONG_REFLECT_ENUM(GridLayoutGroup::Corner, "platform.GridLayoutGroup+Corner", "UpperLeft",
                    "UpperRight", "LowerLeft", "LowerRight");
THRONG_REFLECT_ENUM(GridLayoutGroup::Axis, "platform.GridLayoutGroup+Axis", "Horizontal",
                    "Vertical");
THRONG_REFLECT_ENUM(GridLayoutGroup::Constraint, "platform.GridLayoutGroup+Constraint", "Flexible",
                    "FixedColumnCount", "FixedRowCount");
THRONG_REFLECT(GridLayoutGroup, "platform.GridLayoutGroup", platform::LayoutGroup) {
  type.Field("cellSize", &GridLayoutGroup::cellSize)
      .Field("spacing", &GridLayoutGroup::spacing)
      .Field("startCorner", &GridLayoutGroup::startCorner)
      .Field("startAxis", &GridLayoutGroup::startAxis)
      .Field("constraint", &GridLayoutGroup::constraint)
      .Field("constraintCount", &GridLayoutGroup::constraintCount);
}
