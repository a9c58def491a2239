/*
 * Moves one edge of a UI rectangle by rewriting a single offset component and passing the other
 * back as read. Right and top are stored negated: 10 becomes -10.
 */
#include "toolkit/core/extensions/rect_transform_x.h"

namespace VantoraTools::Core::Extensions {

void RectTransformX::SetLeft(platform::RectTransform& rt, float left) {
  rt.SetOffsetMin({left, rt.offsetMin().y});
}
void RectTransformX::SetRight(platform::RectTransform& rt, float right) {
  rt.SetOffsetMax({-right, rt.offsetMax().y});
}
void RectTransformX::SetTop(platform::RectTransform& rt, float top) {
  rt.SetOffsetMax({rt.offsetMax().x, -top});
}
void RectTransformX::SetBottom(platform::RectTransform& rt, float bottom) {
  rt.SetOffsetMin({rt.offsetMin().x, bottom});
}

}  // namespace VantoraTools::Core::Extensions
