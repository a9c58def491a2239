// Base of the layout groups: components that place the active child rectangles of their object.
// Layout runs once per frame for every root canvas (after the frame's updates), and at once through
// LayoutRebuilder::ForceRebuildLayoutImmediate. Children placed by a group are anchored to the
// group's upper-left corner (x from the left edge, y down from the top edge).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text_anchor.h"

namespace platform {

class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The size (axis 0 width, 1 height) the children need, padding included.
  virtual float PreferredSize(int axis) const = 0;
  // Places the children along one axis.
  virtual void SetLayout(int axis) = 0;

  // Active children with a rectangle, in order: (rect, index).
  template <class F>
  void ForEachLayoutChild(F&& visit) const {
    int index = 0;
    const auto& children = transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
      SceneObject& child = children[i]->gameObject();
      if (!IsLayoutChild(child)) continue;
      visit(*LayoutRect(child), index++);
    }
  }
  int LayoutChildCount() const;

 protected:
  // Where the children's block starts on an axis: the leading padding plus the share of the free
  // space that the alignment puts before it.
  float GetStartOffset(int axis, float requiredWithoutPadding) const;
  float AlignmentOnAxis(int axis) const;
  RectTransform* rectTransform() const;
  // Anchors the child to the upper-left and gives it this place and size on the axis.
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

 private:
  static bool IsLayoutChild(const SceneObject& child);
  static RectTransform* LayoutRect(SceneObject& child);
};

}  // namespace platform
