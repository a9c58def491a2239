/*
 * Turns a drag from screen pixels into canvas units and shifts the content's anchored y by that
 * much, held between 0 and the height by which it exceeds the viewport.
 */
#include "toolkit/inspector/scroll_area.h"

#include <algorithm>

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/rect_transform.h"

void ScrollArea::ScrollBy(float dy) {
  platform::RectTransform* list = content.get();
  auto* viewport = gameObject().GetComponent<platform::RectTransform>();
  if (!list || !viewport) return;
  // Content of 500 in a viewport of 300 leaves 200 of room, so at 150 a dy of 80 stops at 200.
  // Shorter content leaves 0 and stays at its top.
  const float room = std::max(0.0f, list->rect().height - viewport->rect().height);
  glm::vec2 at = list->anchoredPosition();
  at.y = std::clamp(at.y + dy, 0.0f, room);
  list->SetAnchoredPosition(at);
}

void ScrollArea::OnDrag(platform::PointerEventData& eventData) {
  auto* viewport = gameObject().GetComponent<platform::RectTransform>();
  if (!viewport) return;
  // Screen pixels to canvas units: the viewport's height in each.
  const auto corners = viewport->GetWorldCorners();
  const float pixels = corners[1].y - corners[0].y;
  const float units = viewport->rect().height;
  if (pixels <= 0.0f || units <= 0.0f) return;
  ScrollBy(eventData.delta.y * units / pixels);
}

THRONG_REFLECT(ScrollArea, "ScrollArea", platform::Behaviour) {
  type.Field("content", &ScrollArea::content);
}
