// Animator: sets one parameter of the first animation controller on the menu's object or its
// active descendants (a float, integer or bool value, or fires a trigger), then ends after
// `duration` seconds of game time; the animation is whatever the controller does. A menu without a
// controller still ends after `duration`.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/menus/transitions/transition.h"

namespace VantoraTools::Menus::Transitions {

class Animator : public Transition {
 public:
  enum class ParameterTypes : int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  // Authored.
  float duration = 0.25f;
  ParameterTypes parameterType = ParameterTypes::Trigger;
  std::string parameterName;
  float parameterValueFloat = 0;
  int32_t parameterValueInt = 0;
  bool parameterValueBool = true;
};

}  // namespace VantoraTools::Menus::Transitions
