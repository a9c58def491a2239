// The crowd controller through the frame loop: walking and steering, gates, holds at block rows,
// the two ends of a level and the reset.
#include "game/player_controller.h"

#include <gtest/gtest.h>

#include "crowd_scene.h"
#include "game/level_end.h"
#include "platform/physics/collider.h"
#include "platform/ui/canvas.h"

namespace crowd_test {
namespace {

class PlayerControllerTest : public CrowdSceneTest {
 protected:
  // Plays until the crowd has passed z (or a limit of frames).
  void WalkPast(float pZ) {
    ASSERT_TRUE(FramesUntil([&] { return crowdZ() > pZ; })) << "the crowd never passed " << pZ;
  }
};

TEST_F(PlayerControllerTest, TheShippedCrowdStandsWithItsLeaderAndALabelOfOne) {
  Load("");
  ASSERT_NE(crowd->leaderCharacter(), nullptr);
  EXPECT_TRUE(crowd->leaderCharacter()->isLeader);
  EXPECT_EQ(crowd->followerCount(), 0);
  EXPECT_EQ(label(), "1");
  EXPECT_EQ(game->state, GameState::Title);
  Frames(10);
  EXPECT_EQ(crowdZ(), 0.0f) << "the crowd walks only in play";
  for (const platform::LogLine& line : log.lines())
    EXPECT_TRUE(line.type == platform::LogType::Log) << line.message;
}

// The head count N = followers + 1 through one gate; gates never end the game.
struct GateCase {
  const char* type;
  int value;
  int before;
  int after;
};

class GateArithmeticTest : public PlayerControllerTest,
                           public ::testing::WithParamInterface<GateCase> {};

TEST_P(GateArithmeticTest, HeadCountAfterTheGate) {
  const GateCase& c = GetParam();
  Load(GateAt(3, c.type, c.value));
  SetHeadCount(c.before);
  ASSERT_EQ(headCount(), c.before);
  Play();
  WalkPast(4);
  EXPECT_EQ(headCount(), c.after);
  EXPECT_EQ(label(), std::to_string(c.after));
  EXPECT_EQ(game->state, GameState::InGame);
  EXPECT_FALSE(InLevel<Portal>("Gate")->trigger()->enabled());
  // Every follower has a slot of the new formation, one per slot.
  EXPECT_EQ(static_cast<int>(crowd->playerCharacterPositions().size()), crowd->followerCount());
  for (const auto& follower : crowd->playerCharacters()) EXPECT_TRUE(follower->positioned());
}

INSTANTIATE_TEST_SUITE_P(
    Gates, GateArithmeticTest,
    ::testing::Values(GateCase{"Multiplication", 3, 3, 9}, GateCase{"Division", 2, 5, 2},
                      GateCase{"Division", 2, 7, 4}, GateCase{"Division", 2, 3, 2},
                      GateCase{"Division", 2, 1, 1}, GateCase{"Substraction", 10, 4, 1},
                      GateCase{"Substraction", 2, 5, 3}, GateCase{"Addition", 10, 1, 11},
                      GateCase{"Multiplication", 1, 4, 4}, GateCase{"Division", 3, 10, 3}));

}  // namespace
}  // namespace crowd_test
