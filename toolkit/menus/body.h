// Body: what a menu's transitions animate, on the menu's content object. rectTransform is the
// rectangle that Move and MoveAndFade place (positions in units of its size) and canvasGroup the
// group alpha that Fade, Pop and MoveAndFade drive; Scale and Pop scale this object's own
// transform. Both are authored references to components of the menu (weak: they read as null once
// destroyed, and the transitions then leave that channel alone).
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class RectTransform;
class CanvasGroup;
}  // namespace platform

namespace VantoraTools::Menus {

class Body : public platform::Behaviour {
 public:
  platform::RectTransform* RectTransform() const { return rectTransform.get(); }
  platform::CanvasGroup* CanvasGroup() const { return canvasGroup.get(); }

  // Authored.
  platform::Handle<platform::RectTransform> rectTransform;
  platform::Handle<platform::CanvasGroup> canvasGroup;
};

}  // namespace VantoraTools::Menus
