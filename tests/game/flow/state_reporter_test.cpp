// The main scene publishes its state for outside watchers as the game moves on.
#include "game/flow/state_reporter.h"

#include <gtest/gtest.h>

#include "game/main_scene.h"
#include "platform/base/json_io.h"
#include "platform/services/state_probe.h"

namespace game_test {
namespace {

// Reads the probe back as the JSON text a watcher would get and checks it at the title, in play
// and after a win; each reading is a snapshot, so it is taken anew after every change.
class StateReporterTest : public MainSceneTest {
 protected:
  platform::Json Published() {
    return platform::ParseJson(platform::StateProbe::ToJson(), "probe");
  }
};

TEST_F(StateReporterTest, FollowsTheStateLevelAndCrowd) {
  // The probe is static and outlives a test, so values left by an earlier one must not satisfy
  // these checks.
  platform::StateProbe::Clear();
  LoadMain();
  platform::Json state = Published();
  EXPECT_EQ(state["state"], "Title");
  EXPECT_EQ(state["level"], 0);
  EXPECT_EQ(state["headCount"], 1);
  StartPlay();
  Step(30);
  state = Published();
  EXPECT_EQ(state["state"], "InGame");
  EXPECT_GT(state["crowdZ"].get<double>(), 0.0) << "the crowd walks forward";
  WinLevel();
  Step();
  state = Published();
  EXPECT_EQ(state["state"], "LevelComplete");
  EXPECT_EQ(state["level"], 1) << "the stored index advanced";
}

}  // namespace
}  // namespace game_test
