// The game input on the main scene, through the frame loop: the first press starts play, the
// finger's sideways travel per frame steers the crowd (50 per screen width, within [-20, 20]),
// lifting sends 0, and presses outside the title state only record where the finger is.
#include "game/flow/input_manager.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "game/main_scene.h"
#include "game/track/custom_level.h"
#include "game/track/portal.h"

namespace game_test {
namespace {

class InputManagerTest : public MainSceneTest {
 protected:
  void SetUp() override { LoadMain(); }
  float crowdX() { return crowd().transform().position().x; }
};

TEST_F(InputManagerTest, ThePressStartsPlayAndOnePercentOfTheWidthSendsHalf) {
  Down(0.5f);
  Step();
  EXPECT_EQ(game().state, GameState::InGame) << "the first press plays";
  EXPECT_EQ(input().velocity(), 0.0f) << "the press begins a drag: nothing yet";
  EXPECT_EQ(crowdX(), 0.0f);

  Move(0.51f);
  Step();
  EXPECT_NEAR(input().velocity(), 0.5f, 1e-4f);
  // The crowd steered with it in the same frame: horizontalSpeed x 0.5 for one frame.
  EXPECT_NEAR(crowdX(), crowd().horizontalSpeed * 0.5f * kFrame, 1e-4f);

  const float x = crowdX();
  Step();
  EXPECT_EQ(input().velocity(), 0.0f) << "a finger held still sends 0";
  EXPECT_EQ(crowdX(), x) << "and the crowd stops moving sideways at once";
}

TEST_F(InputManagerTest, TheSteeringValueIsFiftyPerWidthWithinTwenty) {
  struct Case {
    float from, to, sent;
  };
  const Case cases[] = {
      {0.50f, 0.49f, -0.5f}, {0.2f, 0.4f, 10.0f},  {0.3f, 0.7f, 20.0f},
      {0.1f, 0.9f, 20.0f},   {0.9f, 0.1f, -20.0f}, {0.5f, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    LoadMain();
    Down(c.from);
    Step();
    Move(c.to);
    Step();
    EXPECT_NEAR(input().velocity(), c.sent, 1e-4f);
  }
}

TEST_F(InputManagerTest, ADragSteersTheCrowdWithinTheTrackAndLiftingSendsZero) {
  StartPlay();
  Down(0.5f);
  Step();
  for (int i = 1; i <= 20; ++i) {
    Move(0.5f + 0.01f * static_cast<float>(i));
    Step();
  }
  const float steered = crowdX();
  EXPECT_GT(steered, 0.5f) << "twenty frames of 1 % to the right";
  EXPECT_LE(steered, crowd().xMovementLimit);
  Up(0.7f);
  Step();
  EXPECT_EQ(input().velocity(), 0.0f) << "lifting sends 0";
  Step(10);
  EXPECT_EQ(crowdX(), steered) << "no steering without a finger";

  // Far to the left: the crowd stops at the track's edge.
  Down(0.9f);
  Step();
  for (int i = 0; i < 30; ++i) {
    Move(i % 2 ? 0.9f : 0.1f);
    Step();
  }
  EXPECT_GE(crowdX(), -crowd().xMovementLimit);
  EXPECT_LE(crowdX(), crowd().xMovementLimit);
}

// The first level played with the press that starts it and no steering at all: the crowd walks
// down the divider between each pair of gates and takes the worse gate of each. The first levels
// leave slack, so whether it then wins depends on the block the row puts in the middle.
TEST_F(InputManagerTest, AnUnsteeredRunTakesTheWorseGateOfEachPairOfTheFirstLevel) {
  StartPlay();
  int before = 1;
  for (const char* pair : {"Gates1", "Gates2"}) {
    std::vector<Portal*> gates = game().loadedLevel()->transform().Find(pair)->gameObject()
                                     .GetComponentsInChildren<Portal>();
    ASSERT_EQ(gates.size(), 2u) << pair;
    const float z = gates[0]->transform().position().z;
    StepUntil([&] { return crowd().transform().position().z > z + 1.0f; }, 60 * 60);
    int after[2];
    for (int i = 0; i < 2; ++i)
      after[i] = Portal::HeadCountAfter(gates[i]->portalType, gates[i]->byValue, before);
    EXPECT_EQ(gates[0]->closed() + gates[1]->closed(), 1) << pair;
    EXPECT_EQ(crowd().followerCount() + 1, std::min(after[0], after[1])) << pair;
    before = crowd().followerCount() + 1;
  }
  const int frames = StepUntil([&] { return game().state != GameState::InGame; }, 60 * 120);
  EXPECT_EQ(crowdX(), 0.0f) << "never steered";
  EXPECT_NE(game().state, GameState::InGame) << "after " << frames << " frames";
}

// Beyond the first three levels, walking the divider from the press on loses: at every pair the
// leader takes the worse gate, and the crowd it keeps cannot break the weakest block of a row.
TEST_F(InputManagerTest, AnUnsteeredRunLosesEveryLevelAfterTheThird) {
  for (int index = 3; index < 14; ++index) {
    SCOPED_TRACE("level index " + std::to_string(index));
    engine->settings().SetInt("Level", index);
    LoadMain();
    ASSERT_EQ(game().levelIndex(), index);
    StartPlay();
    const int frames = StepUntil([&] { return game().state != GameState::InGame; }, 60 * 120);
    EXPECT_EQ(crowdX(), 0.0f) << "never steered";
    EXPECT_EQ(game().state, GameState::Gameover) << "after " << frames << " frames";
  }
}

TEST_F(InputManagerTest, PressesAfterTheEndOnlyRecordThePosition) {
  StartPlay();
  game().Gameover();
  Down(0.2f, 0.9f);
  Step();
  EXPECT_EQ(game().state, GameState::Gameover) << "no second Play";
  EXPECT_NEAR(input().horizontalViewportTouchPos(), 0.2f, 1e-5f);
  Move(0.6f, 0.9f);
  Step();
  EXPECT_EQ(input().velocity(), 0.0f) << "no steering outside play";
  EXPECT_EQ(crowd().transform().position().x, 0.0f);
}

TEST_F(InputManagerTest, TheViewportIsTheGameCamerasAndWithoutItTheScreensWidth) {
  // Without the game camera the same drag measures the screen: the same value, with a warning.
  engine->Destroy(&rig().gameObject());
  Step();
  Down(0.5f);
  Step();
  Move(0.52f);
  Step();
  EXPECT_NEAR(input().velocity(), 1.0f, 1e-4f);
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "InputManager: no game camera"));
}

}  // namespace
}  // namespace game_test
