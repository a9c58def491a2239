/*
 * Registers Body with the type registry, so that authored content can set its two component
 * references by name.
 */
#include "toolkit/menus/body.h"

#include "platform/reflection/type_registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

THRONG_REFLECT(VantoraTools::Menus::Body, "VantoraTools.Menus.Body", platform::Behaviour) {
  using VantoraTools::Menus::Body;
  type.Field("rectTransform", &Body::rectTransform).Field("canvasGroup", &Body::canvasGroup);
}
