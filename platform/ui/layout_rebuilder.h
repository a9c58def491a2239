// Runs the layout of a rectangle's subtree now: sizes fitted to content and children placed by
// their groups, widths first, then heights (a grid's height depends on its width).
#pragma once

namespace platform {

class RectTransform;

struct LayoutRebuilder {
  static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace platform
