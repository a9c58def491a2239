// Pop: the body's group alpha and the Body object's local scale, each channel with its own delay,
// duration and curve, over TotalDuration seconds of unscaled time. Both start values are set at
// once whatever the delays; alpha is clamped, scale is not.
#pragma once

#include <algorithm>

#include "toolkit/menus/transitions/transition.h"

namespace VantoraTools::Menus::Transitions {

struct PopProperties {
  float FromAlpha = 0;
  float ToAlpha = 1;
  float FadeDelay = 0;
  float FadeDuration = 0.25f;
  platform::AnimationCurve FadeCurve;
  float ScaleDelay = 0;
  float ScaleDuration = 0.25f;
  platform::AnimationCurve ScaleCurve;
  glm::vec3 FromScale{0, 0, 0};
  glm::vec3 ToScale{1, 1, 1};

  float TotalDuration() const {
    return std::max(FadeDelay + FadeDuration, ScaleDelay + ScaleDuration);
  }
};

class Pop : public Transition {
 public:
  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  // Authored; a running pop reads it at every step.
  PopProperties _popProperties;
};

}  // namespace VantoraTools::Menus::Transitions
