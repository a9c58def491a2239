// BaseTouchInput: a ready-made base for touch listeners. While enabled, its five operations are
// subscribed to the run's touch manager (OnDown to OnTouchDown, OnUp to OnTouchUp, OnTap to OnTap,
// OnHeld to OnTouchHeld, OnSwipe to onSwipe); disabling or destroying it unsubscribes them.
#pragma once

#include "platform/scene/component.h"
#include "toolkit/touch_input/finger_touch.h"
#include "toolkit/touch_input/swipe_info.h"

namespace VantoraTools::TouchInput {

class BaseTouchInput : public platform::Behaviour {
 protected:
  virtual void OnDown(const FingerTouch& finger) = 0;
  virtual void OnHeld(const FingerTouch& finger) = 0;
  virtual void OnUp(const FingerTouch& finger) = 0;
  virtual void OnTap(const FingerTouch& finger) = 0;
  virtual void OnSwipe(const SwipeInfo& swipe) = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace VantoraTools::TouchInput
