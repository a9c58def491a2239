#include "platform/ui/content_size_fitter.h"

#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void ContentSizeFitter::SetLayout(int axis) {
  if ((axis == 0 ? horizontalFit : verticalFit) == FitMode::Unconstrained) return;
  auto* group = GetComponent<LayoutGroup>();
  auto* rt = GetComponent<RectTransform>();
  if (!group || !group->enabled() || !rt) return;
  const float size = group->PreferredSize(axis);
  if (rt->rect().size()[axis] != size)
    rt->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace platform
