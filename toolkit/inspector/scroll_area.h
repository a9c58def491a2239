// ScrollArea: a viewport whose content a finger (or the mouse) drags up and down, kept between
// its top and its bottom. The content's pivot is at its top; its height is its own (a fitter or
// layout sets it).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/pointer_events.h"

namespace platform {
class RectTransform;
}

class ScrollArea : public platform::Behaviour,
                   public platform::IBeginDragHandler,
                   public platform::IDragHandler {
 public:
  platform::Handle<platform::RectTransform> content;

  void OnBeginDrag(platform::PointerEventData& eventData) override {}
  void OnDrag(platform::PointerEventData& eventData) override;
  // Moves the content by `dy` canvas units (up is positive), within its bounds.
  void ScrollBy(float dy);
};
