/*
 * Adds up the heights of the active direct children each frame and gives the sum to the
 * container's rectangle; without that rectangle it does nothing.
 */
#include "toolkit/inspector/fitter.h"

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

void Fitter::Update() {
  platform::RectTransform* rect = self.get();
  if (!rect) return;
  float height = 0;
  for (platform::Transform* child : rect->transform().children()) {
    // Hidden lines take no room: three of 30 with one hidden give 60.
    if (!child->gameObject().activeSelf()) continue;
    if (auto* childRect = child->gameObject().GetComponent<platform::RectTransform>())
      height += childRect->sizeDelta().y;
  }
  rect->SetSizeDelta(glm::vec2(rect->sizeDelta().x, height));
}

THRONG_REFLECT(Fitter, "Fitter", platform::Behaviour) { type.Field("self", &Fitter::self); }
