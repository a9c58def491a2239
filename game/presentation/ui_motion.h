// Small motions of the game's screens: a hint that pulses (grows and shrinks without end while it
// is shown) and a button that sinks while it is held down. Both only scale their own object and
// put it back when they stop, so the layout underneath them is left alone.
#pragma once

#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

// Scales its object from 1 to `scale` and back, one way in `period` seconds of real time (the
// title screen shows while the game may be paused), for as long as it is enabled and active.
class Pulse : public platform::Behaviour {
 public:
  float scale = 1.08f;
  float period = 0.6f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  THRONG_REFLECT_FRIEND;
  platform::TweenHandle _tween;
};

// On a button: while the finger holds it down it eases to `pressedScale` of its size, and back
// to full size once released; the button's own colour tint still applies.
class PressDown : public platform::Behaviour {
 public:
  float pressedScale = 0.92f;
  // How fast the scale follows, per second (the share of the remaining way taken in 1/speed s).
  float speed = 30.0f;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  THRONG_REFLECT_FRIEND;
};
