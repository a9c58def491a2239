// The two-finger pinch and turn calculation.
#include "toolkit/touch_input/pinch_detector.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "toolkit/touch_input/internal/unsigned_angle.h"

namespace VantoraTools::TouchInput {

void PinchDetector::CalculatePinch() {
  if (!platform::Engine::HasCurrent()) {
    // Without an engine an empty list still resets the four values, so readers do not see those of
    // an earlier frame.
    CalculatePinch({});
    return;
  }
  CalculatePinch(platform::engine().input().touches());
}

void PinchDetector::CalculatePinch(const std::vector<platform::Touch>& _touches) {
  // Cleared before the early returns below, which rely on it to report no gesture.
  turnAngleDelta = turnAngle = pinchDistanceDelta = pinchDistance = 0;
  if (_touches.size() != 2) return;
  const platform::Touch& touch0 = _touches[0];
  const platform::Touch& touch1 = _touches[1];
  if (touch0.phase != platform::TouchPhase::Moved && touch1.phase != platform::TouchPhase::Moved)
    return;

  const glm::vec2 previous0 = touch0.position - touch0.deltaPosition;
  const glm::vec2 previous1 = touch1.position - touch1.deltaPosition;

  pinchDistance = glm::distance(touch0.position, touch1.position);
  // Fingers now 200 pixels apart that were 190 apart give +10. A change of 0.1 or less clears the
  // distance as well as the delta.
  pinchDistanceDelta = pinchDistance - glm::distance(previous0, previous1);
  if (std::fabs(pinchDistanceDelta) <= minPinchDistance) pinchDistanceDelta = pinchDistance = 0;

  turnAngle = Angle(touch0.position, touch1.position);
  // The shortest turn handles the wrap at 360: from 359 to 1 gives 2, not -358. The minimum is
  // tested in plain degrees, before the ratio makes that 2 about 3.14.
  turnAngleDelta = Internal::DeltaAngle(Angle(previous0, previous1), turnAngle);
  if (std::fabs(turnAngleDelta) > minTurnAngle)
    turnAngleDelta *= pinchTurnRatio;
  else
    turnAngleDelta = turnAngle = 0;
}

// The unsigned angle stops at 180, so directions below the x axis are mirrored: straight down
// measures 90 and becomes 270.
float PinchDetector::Angle(glm::vec2 _pos1, glm::vec2 _pos2) {
  const glm::vec2 from = _pos2 - _pos1;
  const float a = Internal::UnsignedAngle(from, glm::vec2(1.0f, 0.0f));
  return from.y < 0 ? 360.0f - a : a;
}

}  // namespace VantoraTools::TouchInput
