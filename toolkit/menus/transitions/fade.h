// Fade: the body's group alpha from _fromAlpha to _toAlpha over _duration seconds of unscaled
// time (alpha clamped between the two ends, whatever the curve).
#pragma once

#include "toolkit/menus/transitions/transition.h"

namespace VantoraTools::Menus::Transitions {

class Fade : public Transition {
 public:
  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  // Authored.
  float _duration = 0.25f;
  float _fromAlpha = 0;
  float _toAlpha = 1;
  platform::AnimationCurve _curve;  // no keys: linear
};

}  // namespace VantoraTools::Menus::Transitions
