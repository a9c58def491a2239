// PinchDetector: turns two moving fingers into a pinch (change of their distance) and a turn
// (change of the angle of the line between them) for the current frame. Class-wide state only,
// recomputed by CalculatePinch from the engine's touches; the touch manager calls it once a frame
// in two-finger mode.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/touch.h"

namespace VantoraTools::TouchInput {

class PinchDetector {
 public:
  static inline float turnAngleDelta = 0;      // degrees, times pinchTurnRatio; 0 below the minimum
  static inline float turnAngle = 0;           // degrees, counter-clockwise from +x
  static inline float pinchDistanceDelta = 0;  // pixels, positive when the fingers spread
  static inline float pinchDistance = 0;       // pixels

  static constexpr float pinchTurnRatio = 1.5707964f;  // pi / 2
  static constexpr float minTurnAngle = 0.1f;          // degrees
  static constexpr float minPinchDistance = 0.1f;      // pixels

  // From the current engine's touches: all four values are 0 unless exactly two touches are
  // present and at least one of them moved this frame.
  static void CalculatePinch();
  // The same from a given list of touches (in the platform's order).
  static void CalculatePinch(const std::vector<platform::Touch>& _touches);

 private:
  // Counter-clockwise degrees from +x to pos2 - pos1, 0 ... 360.
  static float Angle(glm::vec2 _pos1, glm::vec2 _pos2);
};

}  // namespace VantoraTools::TouchInput
