/*
 * Stacks children along mainAxis_ and aligns or stretches them across it. SetLayout and
 * PreferredSize both measure through ChildSize on the stacking axis, so the block that is aligned
 * has the same length as the children then placed in it.
 */
#include "platform/ui/horizontal_or_vertical_layout_group.h"

#include <algorithm>

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// A nested group's preferred size counts only on the stacking axis, when that axis is controlled
// and the nested group is enabled; otherwise the child's current rectangle decides.
float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis) const {
  if (Controls(axis) && axis == mainAxis_)
    if (auto* group = child.GetComponent<LayoutGroup>(); group && group->enabled())
      return group->PreferredSize(axis);
  return child.rect().size()[axis];
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  float total = 0;
  int n = 0;
  ForEachLayoutChild([&](RectTransform& child, int) {
    const float s = ChildSize(child, axis);
    // Sizes add up along the stack, while across it the largest child decides. Three children of
    // 50 with spacing 10 and padding 5 on both ends need 150 + 20 + 10 = 180.
    total = axis == mainAxis_ ? total + s : std::max(total, s);
    ++n;
  });
  if (axis == mainAxis_ && n > 1) total += spacing * static_cast<float>(n - 1);
  return pad + total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  if (axis == mainAxis_) {
    // GetStartOffset subtracts the padding itself, so it must be taken out here or it would count
    // twice.
    const float required = PreferredSize(axis) - static_cast<float>(axis == 0 ? padding.horizontal()
                                                                              : padding.vertical());
    float position = GetStartOffset(axis, required);
    ForEachLayoutChild([&](RectTransform& child, int) {
      const float size = ChildSize(child, axis);
      SetChildAlongAxis(child, axis, position, size);
      position += size + spacing;
    });
    return;
  }
  const RectTransform* rt = rectTransform();
  const float available = (rt ? rt->rect().size()[axis] : 0.0f) -
                          static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const float leading = static_cast<float>(axis == 0 ? padding.left : padding.top);
  ForEachLayoutChild([&](RectTransform& child, int) {
    if (Controls(axis)) {
      SetChildAlongAxis(child, axis, leading, available);
    } else {
      // Each child is aligned by its own size, so children of different widths can start at
      // different offsets.
      const float size = child.rect().size()[axis];
      SetChildAlongAxis(child, axis, GetStartOffset(axis, size), size);
    }
  });
}

}  // namespace platform

using platform::HorizontalOrVerticalLayoutGroup;
THRONG_REFLECT(HorizontalOrVerticalLayoutGroup, "platform.HorizontalOrVerticalLayoutGroup",
               platform::LayoutGroup) {
  type.Abstract();
  type.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
      .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
      .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
}
THRONG_REFLECT(platform::HorizontalLayoutGroup, "platform.HorizontalLayoutGroup",
               HorizontalOrVerticalLayoutGroup) {}
THRONG_REFLECT(platform::VerticalLayoutGroup, "platform.VerticalLayoutGroup",
               HorizontalOrVerticalLayoutGroup) {}
