// Sizes its own rectangle to what the layout group on the same object needs, per axis.
#pragma once

#include "platform/scene/component.h"

namespace platform {

class ContentSizeFitter : public Behaviour {
 public:
  enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Applies the fit on one axis (0 width, 1 height); the layout rebuild calls it.
  void SetLayout(int axis);
};

}  // namespace platform
