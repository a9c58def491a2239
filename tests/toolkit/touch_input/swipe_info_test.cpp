// The swipe record: angle clockwise from straight up, length, four-way direction and its
// boundaries, and what cancelling keeps.
#include "toolkit/touch_input/swipe_info.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace touch_test {
namespace {

using VantoraTools::TouchInput::SwipeInfo;
using Direction = SwipeInfo::Direction;

TEST(SwipeInfoTest, AngleLengthAndDirectionFromPressToRelease) {
  // The swipes start at (100, 100) with y pointing up, so the end (700, 100) is an offset of (600,
  // 0), a quarter turn clockwise from up, or 90 degrees. The four diagonal ends fall exactly on a
  // boundary between two directions.
  const struct {
    glm::vec2 end;
    float angle;
    Direction direction;
  } cases[] = {
      {{100, 700}, 0, Direction::UP},      {{700, 100}, 90, Direction::RIGHT},
      {{100, -500}, 180, Direction::DOWN}, {{-500, 100}, 270, Direction::LEFT},
      {{700, 700}, 45, Direction::RIGHT},  {{-500, 700}, 315, Direction::UP},
      {{700, -500}, 135, Direction::DOWN}, {{-500, -500}, 225, Direction::LEFT},
      {{100, 100}, 0, Direction::UP},  // no movement: no angle
  };
  for (const auto& c : cases) {
    SwipeInfo swipe;
    swipe.Start(3, {100, 100});
    EXPECT_TRUE(swipe.started);
    swipe.End(c.end);
    EXPECT_FALSE(swipe.started);
    EXPECT_TRUE(swipe.ended);
    EXPECT_FALSE(swipe.cancelled);
    EXPECT_EQ(swipe.id, 3);
    EXPECT_NEAR(swipe.angle, c.angle, 1e-3f) << c.end.x << "," << c.end.y;
    EXPECT_NEAR(swipe.length, glm::distance(glm::vec2(100, 100), c.end), 1e-3f);
    EXPECT_EQ(swipe.direction, c.direction) << c.end.x << "," << c.end.y;
  }
  SwipeInfo up;
  up.Start(0, {100, 100});
  up.End({100, 700});
  // A purely vertical swipe is expected to give exactly 600, with no tolerance, unlike the lengths
  // in the table.
  EXPECT_EQ(up.length, 600);
}

TEST(SwipeInfoTest, DirectionBoundariesBelongToTheNextQuarterClockwise) {
  // Each boundary is paired with an angle just below the next one. UP is the quarter that wraps
  // through zero, so it takes both 0 to 45 and 315 to 360.
  const struct {
    float angle;
    Direction direction;
  } cases[] = {{0, Direction::UP},     {44.999f, Direction::UP},
               {45, Direction::RIGHT}, {134.999f, Direction::RIGHT},
               {135, Direction::DOWN}, {224.999f, Direction::DOWN},
               {225, Direction::LEFT}, {314.999f, Direction::LEFT},
               {315, Direction::UP},   {359.999f, Direction::UP}};
  for (const auto& c : cases) EXPECT_EQ(SwipeInfo::DirectionOf(c.angle), c.direction) << c.angle;
}

TEST(SwipeInfoTest, CancelClearsPositionsAndAngleButKeepsTheLength) {
  SwipeInfo swipe;
  swipe.Start(1, {0, 0});
  // This finished swipe leaves the length of 600 that has to outlast both the next Start and the
  // Cancel.
  swipe.End({0, 600});
  // Starting away from the origin makes the zero check on start below meaningful, since Cancel has
  // to clear (10, 10).
  swipe.Start(1, {10, 10});
  swipe.Cancel();
  EXPECT_FALSE(swipe.started);
  EXPECT_FALSE(swipe.ended);
  EXPECT_TRUE(swipe.cancelled);
  EXPECT_EQ(swipe.start, glm::vec2(0, 0));
  EXPECT_EQ(swipe.end, glm::vec2(0, 0));
  EXPECT_EQ(swipe.angle, 0);
  EXPECT_EQ(swipe.length, 600);
  // Ending a cancelled record still measures it, and it stays cancelled until the next start.
  swipe.End({0, 700});
  EXPECT_TRUE(swipe.cancelled);
  swipe.Start(1, {0, 0});
  EXPECT_FALSE(swipe.cancelled);
}

}  // namespace
}  // namespace touch_test
