// The whole flow on the shipped main scene, run in-process as the headless program runs it: the
// built-in player presses, plays level index 0 to its end and wins it; the files in the data
// folder hold what a tester reads: the progression start and completion of "Level_0000" in
// analytics.jsonl and Level = 1, EventLevel = 2 in settings.json. The next run starts on index 1,
// which a scripted press starts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/flow/game_manager.h"
#include "game/game_scene.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"
#include "platform/base/json_io.h"

namespace game_test {
namespace {

class HeadlessFlowTest : public GameTest {
 protected:
  // Loads the main scene with the program's input script, runs `frames` frames at 60 per
  // second, then shuts the engine down as the program does.
  void Run(const std::string& script, int frames) {
    Restart(true);
    engine->input().SetSource(platform::ScriptedInputSource::Parse(script, "press.txt"));
    ASSERT_NE(engine->scenes().LoadScene("Main"), nullptr);
    Step(frames);
    engine->Shutdown();
  }
  // The same with the built-in player over level index 0, until it has reported the level.
  std::vector<AutoplayResult> Autoplayed() {
    Restart(true);
    Autoplay player(*engine, AutoplayMode::Best, 0, 0);
    EXPECT_NE(engine->scenes().LoadScene("Main"), nullptr);
    for (int frame = 0; frame < 120 * 30 && !player.Finished(); ++frame) {
      player.BeforeFrame(1.0f / 30.0f);
      engine->Step(1.0f / 30.0f);
    }
    EXPECT_EQ(player.failure(), "");
    engine->Shutdown();
    return player.results();
  }
  std::vector<platform::Json> AnalyticsLines() {
    std::ifstream in(dataDir / "analytics.jsonl");
    std::vector<platform::Json> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(platform::ParseJson(line, "analytics.jsonl"));
    return lines;
  }
  platform::Json Settings() { return platform::ReadJsonFile(dataDir / "settings.json"); }
  bool HasProgression(const std::vector<platform::Json>& lines, const std::string& status,
                      const std::string& name) {
    for (const auto& l : lines)
      if (l.value("kind", "") == "progression" && l.value("status", "") == status &&
          l["names"] == platform::Json::array({name}))
        return true;
    return false;
  }
};

TEST_F(HeadlessFlowTest, APlayedLevelZeroIsWonAndStoresTheNextIndex) {
  const std::vector<AutoplayResult> results = Autoplayed();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].won);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
  GameManager* game = GameManager::instance();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->state, GameState::LevelComplete);
  EXPECT_EQ(game->level(), 2);
  engine.reset();

  const std::vector<platform::Json> lines = AnalyticsLines();
  EXPECT_TRUE(HasProgression(lines, "Start", "Level_0000"));
  EXPECT_TRUE(HasProgression(lines, "Complete", "Level_0000"));
  EXPECT_FALSE(HasProgression(lines, "Start", "Level_0001")) << "index 1 waits for a press";
  const platform::Json settings = Settings();
  EXPECT_EQ(settings["ints"]["Level"], 1);
  EXPECT_EQ(settings["ints"]["EventLevel"], 2);

  // The next run starts on index 1.
  Run("0.5 down 0.5 0.5\n0.6 up 0.5 0.5\n", 45);
  EXPECT_EQ(GameManager::instance()->level(), 2);
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(1));
  engine.reset();
  EXPECT_TRUE(HasProgression(AnalyticsLines(), "Start", "Level_0001"));
}

TEST_F(HeadlessFlowTest, WithoutAPressTheTitleWaits) {
  Run("", 5 * 60);
  EXPECT_EQ(GameManager::instance()->state, GameState::Title);
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(0));
  engine.reset();
  // Nothing of the level is sent; the only events are the advert pacing's counts (the banner
  // asked for at start-up).
  for (const platform::Json& line : AnalyticsLines()) {
    EXPECT_EQ(line.value("kind", ""), "design") << line.dump();
    EXPECT_EQ(line.value("name", "").rfind("AdsEstimation:", 0), 0u) << line.dump();
  }
  EXPECT_FALSE(Settings()["ints"].contains("Level"));
}

}  // namespace
}  // namespace game_test
