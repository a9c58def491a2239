// Named easing functions: progress 0..1 in, eased progress out (0 at 0, 1 at 1; the back and
// elastic families overshoot in between). The usual easing equations, in single precision.
#pragma once

namespace platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// How far the back family pulls back (or shoots past) its ends; about 10% with the default.
inline constexpr float kDefaultOvershoot = 1.70158f;

// `t` is clamped to [0, 1]. `overshoot` is used by the back family only.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

// "OutBack" for Ease::OutBack, as in logs and test names.
const char* EaseName(Ease ease);

}  // namespace platform
