// SwipeInfo: the record of one swipe from press to release, with its clockwise angle from straight
// up, its length and its four-way direction. The touch manager owns one, shared by all fingers.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace VantoraTools::TouchInput {

class SwipeInfo {
 public:
  enum class Direction : int32_t { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };

  int32_t id = 0;  // the finger id
  glm::vec2 start{0.0f};
  glm::vec2 end{0.0f};
  float angle = 0;   // degrees clockwise from straight up, 0 ... 360 (right is 90)
  float length = 0;  // pixels
  Direction direction = Direction::UP;
  bool started = false;
  bool ended = false;
  bool cancelled = false;

  // A press began: the swipe is started, neither ended nor cancelled.
  void Start(int32_t _id, glm::vec2 _pos);
  // The press ended at `_pos`: angle, length and direction are worked out.
  void End(glm::vec2 _pos);
  // The press lasted too long: start, end and angle return to zero (length keeps its value).
  void Cancel();

  float Angle() const;   // of end - start, as `angle` above; 0 for a vector too short to measure
  float Length() const;  // distance from start to end

  // UP from 315 (included) to 45, RIGHT from 45, DOWN from 135, LEFT from 225.
  static Direction DirectionOf(float _angle);
};

}  // namespace VantoraTools::TouchInput
