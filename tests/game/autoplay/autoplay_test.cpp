// The built-in player on the shipped main scene and levels, in-process as the headless program
// runs it (frames of 1/30 s): every authored level is won by the best player and lost by the worst
// one; a range of levels is played in one run through the end screens' continue controls, with
// one report line per level; and the player gets nowhere without the game's input.
#include "game/autoplay/autoplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/game_manager.h"
#include "game/game_scene.h"
#include "platform/base/json_io.h"
#include "platform/scene/scene_object.h"

namespace game_test {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

// The indices of the authored levels of the shipped sequence, read from its file.
std::vector<int> ShippedLevelIndices() {
  const platform::Json sequence = platform::ReadJsonFile(std::filesystem::path(THRONG_SOURCE_DIR) /
                                                         "assets/levels/LevelSequence.json");
  std::vector<int> indices;
  for (size_t i = 0; i < sequence["fields"]["m_levelsData"].size(); ++i)
    indices.push_back(static_cast<int>(i));
  return indices;
}

class AutoplayTest : public GameTest {
 protected:
  struct Run {
    std::vector<AutoplayResult> results;
    std::vector<std::string> lines;
    bool finished = false;
    int status = -1;
    std::string failure;
  };

  // A fresh run of the main scene on the test's data folder, played by the built-in player.
  // `pBeforeLoad` may change the engine before the scene loads; `pAfterLoad` the loaded scene.
  Run Play(AutoplayMode pMode, int pFrom, int pTo,
           const std::function<void()>& pAfterLoad = nullptr) {
    Restart();
    Run run;
    Autoplay player(*engine, pMode, pFrom, pTo,
                    [&](const std::string& pLine) { run.lines.push_back(pLine); });
    player.keepCurves = true;  // as for the reports
    EXPECT_NE(engine->scenes().LoadScene("Main"), nullptr);
    if (pAfterLoad) pAfterLoad();
    // Generous: the longest level lasts under a minute of game time.
    const int limit = static_cast<int>(120.0f / kFrame) * (pTo - pFrom + 1);
    for (int frame = 0; frame < limit && !player.Finished(); ++frame) {
      player.BeforeFrame(kFrame);
      engine->Step(kFrame);
    }
    run.results = player.results();
    run.finished = player.Finished();
    run.status = player.ExitStatus();
    run.failure = player.failure();
    return run;
  }

  int StoredLevel() { return engine->settings().GetInt(GameManager::LEVEL, -1); }
};

class AutoplayLevelTest : public AutoplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayLevelTest, TheBestPlayerWinsAndTheWorstLoses) {
  const int index = GetParam();
  const Run best = Play(AutoplayMode::Best, index, index);
  ASSERT_TRUE(best.finished);
  ASSERT_EQ(best.status, 0) << best.failure;
  ASSERT_EQ(best.results.size(), 1u);
  EXPECT_TRUE(best.results[0].won) << best.lines[0];
  EXPECT_GE(best.results[0].headCount, 1);
  EXPECT_EQ(StoredLevel(), index + 1) << "a win stores the next index";

  const Run worst = Play(AutoplayMode::Worst, index, index);
  ASSERT_TRUE(worst.finished);
  ASSERT_EQ(worst.status, 0) << worst.failure;
  ASSERT_EQ(worst.results.size(), 1u);
  EXPECT_FALSE(worst.results[0].won) << worst.lines[0];
  EXPECT_EQ(worst.results[0].headCount, 1);
  EXPECT_EQ(StoredLevel(), index) << "a loss stores nothing";
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);

  // The records for reports: a curve from the start line to the finish, steps at each change of
  // the head count, and the margin (none left after a loss at a block).
  for (const AutoplayResult* r : {&best.results[0], &worst.results[0]}) {
    ASSERT_GE(r->curve.size(), 2u);
    EXPECT_FLOAT_EQ(r->curve.front().first, 0.0f);
    for (size_t i = 1; i < r->curve.size(); ++i)
      ASSERT_GE(r->curve[i].first, r->curve[i - 1].first) << "point " << i;
    EXPECT_EQ(r->curve.back().second, r->headCount);
  }
  EXPECT_GT(best.results[0].curve.back().first, 100.0f) << "the finish is far down the track";
  EXPECT_GE(best.results[0].margin, 0) << "every level changes the crowd's size";
  EXPECT_LT(best.results[0].margin, best.results[0].headCount);
  EXPECT_EQ(worst.results[0].margin, 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, AutoplayLevelTest,
                         ::testing::ValuesIn(ShippedLevelIndices()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Index" + std::to_string(info.param);
                         });

TEST_F(AutoplayTest, ARangeIsPlayedInOneRunThroughTheContinueControls) {
  const Run run = Play(AutoplayMode::Best, 0, 2);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.status, 0) << run.failure;
  ASSERT_EQ(run.results.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(run.results[i].index, i);
    EXPECT_TRUE(run.results[i].won);
    // Finish lines lie 150 to 300 units away; the crowd walks 8 units per second.
    EXPECT_GT(run.results[i].seconds, 150.0f / 8.0f);
    EXPECT_LT(run.results[i].seconds, 60.0f);
  }
  EXPECT_EQ(run.results[0].levelId, "Level_01");
  EXPECT_EQ(run.results[2].levelId, "Level_03");
  ASSERT_EQ(run.lines.size(), 4u);
  EXPECT_EQ(run.lines[0], Autoplay::Line(run.results[0]));
  EXPECT_EQ(run.lines[3], "autoplay (best): 3 levels played, 3 won, 0 lost");
  // Three wins: the stored index and counter advanced three times; each level started and
  // completed in analytics.
  EXPECT_EQ(StoredLevel(), 3);
  EXPECT_EQ(engine->settings().GetInt(GameManager::EVENT_LEVEL, -1), 4);
  EXPECT_EQ(ProgressionCount(), 6);
}

TEST_F(AutoplayTest, AfterALossTheNextIndexIsReachedByTheDebugJump) {
  const Run run = Play(AutoplayMode::Worst, 3, 4);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.status, 0) << run.failure;
  ASSERT_EQ(run.results.size(), 2u);
  EXPECT_EQ(run.results[0].index, 3);
  EXPECT_EQ(run.results[0].levelId, "Level_04");
  EXPECT_EQ(run.results[1].index, 4);
  EXPECT_EQ(run.results[1].levelId, "Level_05");
  EXPECT_FALSE(run.results[0].won);
  EXPECT_FALSE(run.results[1].won);
  EXPECT_EQ(StoredLevel(), 3) << "losses store nothing; the jump neither";
}

TEST(AutoplayLine, NamesIndexOutcomeHeadCountSecondsAndLevel) {
  AutoplayResult result;
  result.index = 3;
  result.levelId = "Level_04";
  result.won = true;
  result.headCount = 27;
  result.seconds = 31.44f;
  EXPECT_EQ(Autoplay::Line(result), "level 3: won, head count 27, 31.4 s (Level_04)");
}

// Frames that hardly move the game clock never reach the level's time limit in game time; the
// wall-clock limit ends the run with a reason all the same.
TEST_F(AutoplayTest, AClockThatBarelyMovesIsStoppedByTheWallClockLimit) {
  Restart();
  Autoplay player(*engine, AutoplayMode::Best, 0, 0);
  player.wallClockLimit = 0.2f;
  ASSERT_NE(engine->scenes().LoadScene("Main"), nullptr);
  constexpr float kTiny = 1e-6f;
  for (int frame = 0; frame < 10'000'000 && !player.Finished(); ++frame) {
    player.BeforeFrame(kTiny);
    engine->Step(kTiny);
  }
  ASSERT_TRUE(player.Finished());
  EXPECT_EQ(player.ExitStatus(), 1);
  EXPECT_NE(player.failure().find("wall-clock time"), std::string::npos) << player.failure();
  EXPECT_TRUE(player.results().empty());
}

TEST_F(AutoplayTest, WithoutTheGameInputThePressStartsNothing) {
  const Run run = Play(AutoplayMode::Best, 0, 0, [&] {
    for (platform::SceneObject* root : engine->scenes().GetActiveScene()->GetRootGameObjects())
      if (root->name() == "InputManager") root->SetActive(false);
  });
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.results.empty());
  EXPECT_NE(run.failure.find("did not start level index 0"), std::string::npos) << run.failure;
  EXPECT_EQ(GameManager::instance()->state, GameState::Title);
}

TEST_F(AutoplayTest, WithoutTheMainSceneTheRunFailsWithAReason) {
  Restart();
  Autoplay player(*engine, AutoplayMode::Best, 0, 0);
  player.screenTimeLimit = 1.0f;
  for (int frame = 0; frame < 60 && !player.Finished(); ++frame) {
    player.BeforeFrame(kFrame);
    engine->Step(kFrame);
  }
  ASSERT_TRUE(player.Finished());
  EXPECT_EQ(player.ExitStatus(), 1);
  EXPECT_EQ(player.failure(), "the scene has no GameManager");
}

}  // namespace
}  // namespace game_test
