// Places the children one after another, left to right (horizontal) or top to bottom (vertical),
// with spacing between them. Along the stacking axis each child keeps its own size (or takes its
// own layout's preferred size when the group controls that axis); across it the child is either
// stretched over the group (control on) or keeps its size and is aligned.
#pragma once

#include "platform/ui/layout_group.h"

namespace platform {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true;
  bool childControlHeight = false;

  float PreferredSize(int axis) const override;
  void SetLayout(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

 private:
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  float ChildSize(const RectTransform& child, int axis) const;
  int mainAxis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

}  // namespace platform
