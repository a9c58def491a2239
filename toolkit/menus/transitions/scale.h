// Scale: the Body object's local scale from _from to _to over _duration seconds of unscaled time,
// unclamped.
#pragma once

#include "toolkit/menus/transitions/transition.h"

namespace VantoraTools::Menus::Transitions {

class Scale : public Transition {
 public:
  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  // Authored.
  float _duration = 0.25f;
  platform::AnimationCurve _curve;  // no keys: linear
  glm::vec3 _from{0, 0, 0};
  glm::vec3 _to{0, 0, 0};
};

}  // namespace VantoraTools::Menus::Transitions
