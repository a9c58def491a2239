// A picture on a canvas: a sprite (by asset name; empty draws a plain rectangle of the colour),
// drawn whole or filled up to fillAmount.
#pragma once

#include <string>

#include "platform/ui/graphic.h"

namespace platform {

class Image : public Graphic {
 public:
  enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod : int32_t {
    Horizontal = 0,
    Vertical = 1,
    Radial90 = 2,
    Radial180 = 3,
    Radial360 = 4
  };

  std::string sprite;  // the sprite's asset name
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;  // which edge or corner the fill starts from
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Share of the picture drawn when Filled, kept in [0, 1] (NaN reads as 0).
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float value);

 private:
  float fillAmount_ = 1;
};

}  // namespace platform
