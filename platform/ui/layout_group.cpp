/*
 * Supplies what the concrete layout groups share: which children take part, where their block
 * starts, and how a child is placed on one axis.
 */
#include "platform/ui/layout_group.h"

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

// Tests the child's own active flag, not its parents'. LayoutChildCount and ForEachLayoutChild
// share this test, so visited indices run from 0 to the count minus 1.
bool LayoutGroup::IsLayoutChild(const SceneObject& child) {
  return child.activeSelf() && child.GetComponent<RectTransform>() != nullptr;
}

RectTransform* LayoutGroup::LayoutRect(SceneObject& child) {
  return child.GetComponent<RectTransform>();
}

int LayoutGroup::LayoutChildCount() const {
  int n = 0;
  for (Transform* t : transform().children()) n += IsLayoutChild(t->gameObject());
  return n;
}

RectTransform* LayoutGroup::rectTransform() const {
  return GetComponent<RectTransform>();
}

// Reads the alignment as row * 3 + column and maps each part to 0, 0.5 or 1: value 5 gives 1
// across and 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment);
  return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredWithoutPadding) const {
  const RectTransform* rt = rectTransform();
  const float size = rt ? rt->rect().size()[axis] : 0.0f;
  const float available =
      size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // For a width of 300, padding of 10 on each side and 200 required, 80 is left over; centred, the
  // block starts at 10 + 40 = 50. Oversized content makes this negative, so a centred block sticks
  // out equally past both padded edges.
  const float surplus = available - requiredWithoutPadding;
  return static_cast<float>(axis == 0 ? padding.left : padding.top) +
         surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
  child.SetInsetAndSizeFromParentEdge(
      axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position, size);
}

}  // namespace platform

THRONG_REFLECT(platform::RectOffset, "platform.RectOffset") {
  using platform::RectOffset;
  type.Field("left", &RectOffset::left)
      .Field("right", &RectOffset::right)
      .Field("top", &RectOffset::top)
      .Field("bottom", &RectOffset::bottom);
}
THRONG_REFLECT(platform::LayoutGroup, "platform.LayoutGroup", platform::Behaviour) {
  type.Abstract();
  type.Field("padding", &platform::LayoutGroup::padding)
      .Field("childAlignment", &platform::LayoutGroup::childAlignment);
}
