/*
 * Keeps a global list of the existing graphics and, for each one, a cached answer to where it sits
 * among the canvases. Constructor and destructor maintain the list; placement() refreshes the
 * cache on demand, and canvas() reads through it.
 */
#include "platform/ui/graphic.h"

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"

namespace platform {

namespace {
std::vector<Graphic*>& Graphics() {
  static std::vector<Graphic*> graphics;
  return graphics;
}
}  // namespace

Graphic::Graphic() {
  allSlot_ = Graphics().size();
  Graphics().push_back(this);
}

Graphic::~Graphic() {
  std::vector<Graphic*>& graphics = Graphics();
  // Removal in constant time: the last graphic moves into the freed slot and learns its new index.
  // Deleting A from [A, B, C] leaves [C, B]; deleting the last one assigns it to itself.
  graphics[allSlot_] = graphics.back();
  graphics[allSlot_]->allSlot_ = allSlot_;
  graphics.pop_back();
}

const std::vector<Graphic*>& Graphic::All() {
  return Graphics();
}

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  return placement().canvas;
}

const Graphic::Placement& Graphic::placement() const {
  const uint64_t serial = SceneObject::structureSerial();
  // The kept pointers are trusted only while the serial is unchanged.
  if (placementSerial_ == serial) return placement_;
  placementSerial_ = serial;
  SceneObject& object = gameObject();
  placement_.canvas = Canvas::Of(object);
  placement_.rootCanvas = placement_.canvas ? placement_.canvas->rootCanvas() : nullptr;
  placement_.raycaster =
      placement_.canvas ? placement_.canvas->GetComponent<GraphicRaycaster>() : nullptr;
  placement_.firstGraphic = false;
  for (auto& c : object.components()) {
    if (c.get() == this) {
      placement_.firstGraphic = true;
      break;
    }
    // Another graphic came first, enabled or not, so the flag stays false.
    if (detail::ComponentCast<Graphic>::From(c.get())) break;
  }
  return placement_;
}

float Graphic::DrawnAlpha() const {
  return color.a * CanvasGroup::CombinedAlpha(gameObject());
}

bool Graphic::Raycast(glm::vec2 screenPoint) const {
  const RectTransform* rt = rectTransform();
  return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint);
}

}  // namespace platform

THRONG_REFLECT(platform::Graphic, "platform.Graphic", platform::Behaviour) {
  // Registered as a base type; concrete graphics such as images derive from it.
  type.Abstract();
  type.Field("color", &platform::Graphic::color)
      .Field("raycastTarget", &platform::Graphic::raycastTarget);
}
