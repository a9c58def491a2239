// ScrutorOpener: the gesture that opens and closes the inspector's panel in a tester build:
// the finger (or the mouse button) held still for `holdSeconds` of real time in the screen's
// top-left corner, a square of `cornerFraction` of the screen's width. It sits beside the panel.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace VantoraTools::Scrutor {

class ScrutorGUI;

class ScrutorOpener : public platform::Behaviour {
 public:
  platform::Handle<ScrutorGUI> panel;
  float holdSeconds = 1.2f;
  float cornerFraction = 0.15f;

 protected:
  void Update() override;

 private:
  float heldFor_ = 0;
  bool fired_ = false;  // once per press
};

}  // namespace VantoraTools::Scrutor
