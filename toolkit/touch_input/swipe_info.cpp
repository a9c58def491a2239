// The swipe record's steps and its angle, and its registration.
#include "toolkit/touch_input/swipe_info.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/reflection/type_registry.h"
#include "toolkit/touch_input/internal/unsigned_angle.h"

namespace VantoraTools::TouchInput {

// The end, angle, length and direction of the previous swipe stay in place until End replaces
// them, so they describe this swipe only once `ended` is set.
void SwipeInfo::Start(int32_t _id, glm::vec2 _pos) {
  id = _id;
  start = _pos;
  started = true;
  ended = false;
  cancelled = false;
}

void SwipeInfo::End(glm::vec2 _pos) {
  started = false;
  ended = true;
  // Must come before the two calls below, which measure from `start` to `end`.
  end = _pos;
  angle = Angle();
  length = Length();
  // A press released where it began has angle 0 and therefore direction UP; only its length tells
  // it from a real upward swipe.
  direction = DirectionOf(angle);
}

void SwipeInfo::Cancel() {
  started = false;
  ended = false;
  cancelled = true;
  start = end = glm::vec2(0.0f);
  angle = 0;
}

float SwipeInfo::Angle() const {
  // The unsigned angle cannot tell left from right, so leftward swipes are mirrored: straight left
  // measures 90 and becomes 270, which is LEFT.
  const float a = Internal::UnsignedAngle(glm::vec2(0.0f, 1.0f), end - start);
  return end.x < start.x ? 360.0f - a : a;
}

float SwipeInfo::Length() const {
  return glm::distance(start, end);
}

// UP spans the wrap at 0 and so needs two tests. The later tests rely on the earlier ones having
// failed: 100 is not UP and is below 135, so it is RIGHT.
SwipeInfo::Direction SwipeInfo::DirectionOf(float _angle) {
  if (_angle >= 315.0f || _angle < 45.0f) return Direction::UP;
  if (_angle < 135.0f) return Direction::RIGHT;
  if (_angle < 225.0f) return Direction::DOWN;
  return Direction::LEFT;
}

}  // namespace VantoraTools::TouchInput

// The names stand in the order of the values 0 to 3; the example listener prints them in its log
// line.
THRONG_REFLECT_ENUM(VantoraTools::TouchInput::SwipeInfo::Direction,
                    "VantoraTools.TouchInput.SwipeInfo+Direction", "UP", "RIGHT", "DOWN", "LEFT");

THRONG_REFLECT(VantoraTools::TouchInput::SwipeInfo, "VantoraTools.TouchInput.SwipeInfo") {
  using VantoraTools::TouchInput::SwipeInfo;
  type.Field("id", &SwipeInfo::id)
      .Field("start", &SwipeInfo::start)
      .Field("end", &SwipeInfo::end)
      .Field("angle", &SwipeInfo::angle)
      .Field("length", &SwipeInfo::length)
      .Field("direction", &SwipeInfo::direction)
      .Field("started", &SwipeInfo::started)
      .Field("ended", &SwipeInfo::ended)
      .Field("cancelled", &SwipeInfo::cancelled);
}
