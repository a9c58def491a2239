// MoveAndFade: the body's group alpha and its rectangle's anchored position (body-size units,
// converted once when it starts), each channel with its own delay, duration and curve, over
// TotalDuration seconds of unscaled time. Alpha is clamped, the position is not. Authors get it
// under "VantoraTools/Menus/Transitions/MoveAndFade" with the file name "Move&Fade".
#pragma once

#include <algorithm>

#include "toolkit/menus/transitions/transition.h"

namespace VantoraTools::Menus::Transitions {

struct MoveFadeProperties {
  float FromAlpha = 0;
  float ToAlpha = 1;
  float FadeDelay = 0;
  float FadeDuration = 0.25f;
  platform::AnimationCurve FadeCurve;
  float MoveDelay = 0;
  float MoveDuration = 0.25f;
  platform::AnimationCurve MoveCurve;
  glm::vec2 FromPosition{0, 0};
  glm::vec2 ToPosition{0, 0};

  float TotalDuration() const {
    return std::max(FadeDelay + FadeDuration, MoveDelay + MoveDuration);
  }
};

class MoveAndFade : public Transition {
 public:
  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  // Authored; a running transition reads it at every step.
  MoveFadeProperties _moveFadeProperties;
};

}  // namespace VantoraTools::Menus::Transitions
