// Two scripted fingers in two-finger mode: pinch and turn deltas at and around their thresholds,
// and the state going back to none when a finger lifts.
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "toolkit/touch_input/pinch_detector.h"
#include "touch_fixture.h"

namespace touch_test {
namespace {

using VantoraTools::TouchInput::PinchDetector;

struct TwoFingerCase {
  const char* name;
  // Finger 1's position relative to finger 0 (at 540, 960) on the second frame, as a distance
  // and a counter-clockwise angle in degrees; on the first frame it is 300 pixels to the right.
  float distance;
  float degrees;
  bool finger0Moves;           // finger 0 also moves, one pixel up
  std::optional<float> pinch;  // the pinch delta fired, none when not fired
  std::optional<float> turn;   // the turn delta fired
};

void PrintTo(const TwoFingerCase& c, std::ostream* os) {
  *os << c.name;
}

const TwoFingerCase kCases[] = {
    {"Spread3", 303, 0, false, 3.0f, std::nullopt},
    {"Close3", 297, 0, false, -3.0f, std::nullopt},
    {"SpreadBelowThreshold", 300.05f, 0, false, std::nullopt, std::nullopt},
    {"SpreadJustAboveThreshold", 300.2f, 0, false, 0.2f, std::nullopt},
    {"Turn2Degrees", 300, 2, false, std::nullopt, 2 * 1.5707964f},
    {"TurnMinus2Degrees", 300, -2, false, std::nullopt, -2 * 1.5707964f},
    {"TurnBelowThreshold", 300, 0.05f, false, std::nullopt, std::nullopt},
    {"TurnJustAboveThreshold", 300, 0.2f, false, std::nullopt, 0.2f * 1.5707964f},
    {"SpreadAndTurn", 310, 5, false, 10.0f, 5 * 1.5707964f},
    // Only finger 0 moves (one pixel up): the line turns by about 0.19 degrees, clockwise.
    {"OtherFingerMoves", 300, 0, true, std::nullopt, -0.190986f * 1.5707964f},
};

class TwoFingerTest : public TouchTest, public ::testing::WithParamInterface<TwoFingerCase> {
 protected:
  void SetUp() override {
    TouchTest::SetUp();
    settings.MaxSimultaneousTouch = 2;
    settings.overrideDoubleTouchMode = false;
    settings.useTwoFingerTouch = true;
  }
  static std::string Step(double t, const char* kind, double x, double y, int finger) {
    char line[128];
    std::snprintf(line, sizeof line, "%.3f %s %.4f %.4f %d\n", t, kind, x, y, finger);
    return line;
  }
};

TEST_P(TwoFingerTest, FiresPinchAndTurnDeltas) {
  const TwoFingerCase& c = GetParam();
  MakeHandler();
  EventRecorder recorder;
  recorder.Attach(Manager());
  const double radians = static_cast<double>(c.degrees) * 3.14159265358979 / 180.0;
  const double x1 = 540 + c.distance * std::cos(radians), y1 = 960 + c.distance * std::sin(radians);
  PixelScript(Step(0.1, "down", 540, 960, 0) + Step(0.1, "down", 840, 960, 1) +
              (c.finger0Moves ? Step(0.14, "move", 540, 961, 0) : "") +
              Step(0.14, "move", x1, y1, 1) + Step(0.2, "up", 540, 961, 0) +
              Step(0.2, "up", x1, y1, 1));
  Frames(20);
  ASSERT_EQ(recorder.pinches.size(), c.pinch ? 1u : 0u);
  if (c.pinch) {
    EXPECT_NEAR(recorder.pinches[0], *c.pinch, 2e-3f);
  }
  ASSERT_EQ(recorder.turns.size(), c.turn ? 1u : 0u);
  if (c.turn) {
    EXPECT_NEAR(recorder.turns[0], *c.turn, 2e-3f);
  }
  // The two-finger path fires no finger events.
  for (const std::string& e : recorder.events)
    EXPECT_TRUE(e == "OnPinchHeld" || e == "OnTurnHeld") << e;
  EXPECT_EQ(Manager().CurrentTouchState(), TouchManager::TouchState::NONE);
}

INSTANTIATE_TEST_SUITE_P(TwoFingers, TwoFingerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The calculation itself: all four values are zero unless exactly two touches are present and
// one of them moved; the distance and angle are kept when their deltas pass the thresholds.
TEST(PinchDetectorTest, NeedsExactlyTwoTouchesOneOfThemMoving) {
  using platform::Touch;
  using platform::TouchPhase;
  auto touch = [](glm::vec2 at, glm::vec2 delta, TouchPhase phase) {
    Touch t;
    t.position = at;
    t.deltaPosition = delta;
    t.phase = phase;
    return t;
  };
  const Touch still0 = touch({0, 0}, {0, 0}, TouchPhase::Stationary);
  const Touch still1 = touch({300, 0}, {0, 0}, TouchPhase::Stationary);
  const Touch moved1 = touch({0, 303}, {-300, 303}, TouchPhase::Moved);  // from (300, 0)

  PinchDetector::CalculatePinch({still0, moved1});
  EXPECT_NEAR(PinchDetector::pinchDistance, 303, 1e-3);
  EXPECT_NEAR(PinchDetector::pinchDistanceDelta, 3, 1e-3);
  EXPECT_NEAR(PinchDetector::turnAngle, 90, 1e-3);
  EXPECT_NEAR(PinchDetector::turnAngleDelta, 90 * 1.5707964f, 1e-3);

  // A turn across the +x axis is the short way round: from 359 to 1 degree is +2.
  const float c = 300 * std::cos(0.01745329f), h = 300 * std::sin(0.01745329f);
  PinchDetector::CalculatePinch({still0, touch({c, h}, {0, 2 * h}, TouchPhase::Moved)});
  EXPECT_NEAR(PinchDetector::turnAngle, 1, 1e-3);
  EXPECT_NEAR(PinchDetector::turnAngleDelta, 2 * 1.5707964f, 1e-2);
  EXPECT_EQ(PinchDetector::pinchDistanceDelta, 0);

  PinchDetector::CalculatePinch({still0, still1});
  EXPECT_EQ(PinchDetector::pinchDistance, 0);
  EXPECT_EQ(PinchDetector::turnAngle, 0);
  PinchDetector::CalculatePinch({still0, moved1, still1});
  EXPECT_EQ(PinchDetector::pinchDistanceDelta, 0);
  EXPECT_EQ(PinchDetector::turnAngleDelta, 0);
  PinchDetector::CalculatePinch({moved1});
  EXPECT_EQ(PinchDetector::pinchDistance, 0);
}

}  // namespace
}  // namespace touch_test
