/*
 * Resizes the object's own rectangle to the preferred size that its layout group reports, one axis
 * per call; an unconstrained axis, or an object without an enabled group or a rectangle, is left
 * as it is.
 */
#include "platform/ui/content_size_fitter.h"

#include "platform/reflection/type_registry.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void ContentSizeFitter::SetLayout(int axis) {
  if ((axis == 0 ? horizontalFit : verticalFit) == FitMode::Unconstrained) return;
  auto* group = GetComponent<LayoutGroup>();
  auto* rt = GetComponent<RectTransform>();
  if (!group || !group->enabled() || !rt) return;
  const float size = group->PreferredSize(axis);
  // Writes only on a difference, so a rebuild that finds the size already right leaves the
  // rectangle untouched.
  if (rt->rect().size()[axis] != size)
    rt->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace platform

using platform::ContentSizeFitter;
THRONG_REFLECT_ENUM(ContentSizeFitter::FitMode, "platform.ContentSizeFitter+FitMode",
                    "Unconstrained", "MinSize", "PreferredSize");
THRONG_REFLECT(ContentSizeFitter, "platform.ContentSizeFitter", platform::Behaviour) {
  type.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .Field("verticalFit", &ContentSizeFitter::verticalFit);
}
