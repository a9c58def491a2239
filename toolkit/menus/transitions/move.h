// Move: the body rectangle's anchored position from _from to _to (body-size units, converted once
// when the move starts) over _duration seconds of unscaled time, unclamped.
#pragma once

#include "toolkit/menus/transitions/transition.h"

namespace VantoraTools::Menus::Transitions {

class Move : public Transition {
 public:
  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  // Authored.
  float _duration = 0.25f;
  platform::AnimationCurve _curve;  // no keys: linear
  glm::vec2 _from{0, 0};
  glm::vec2 _to{0, 0};
};

}  // namespace VantoraTools::Menus::Transitions
