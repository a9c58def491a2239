// The whole flow on the shipped main scene, run in-process as the headless program runs it: a
// scripted press starts level index 0, a stand-in added by the test wins it after half a second
// of play whatever the level holds and continues a second later, which resets to index 1; the
// files in the data folder hold what a tester reads: the progression start and completion of
// "Level_0000" in analytics.jsonl and Level = 1, EventLevel = 2 in settings.json. The next run
// starts on index 1.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game_manager.h"
#include "game/stand_in_level_ender.h"
#include "game/stand_in_title_press.h"
#include "game_scene.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"
#include "platform/json_io.h"

namespace game_test {
namespace {

class HeadlessFlowTest : public GameTest {
 protected:
  // Loads the main scene with the program's input script and the stand-ins, runs `frames`
  // frames at 60 per second, then shuts the engine down as the program does.
  void Run(const std::string& script, int frames) {
    Restart(true);
    engine->input().SetSource(platform::ScriptedInputSource::Parse(script, "press.txt"));
    ASSERT_NE(engine->scenes().LoadScene("Main"), nullptr);
    platform::SceneObject* standIns = engine->CreateObject("Test stand-ins");
    standIns->AddComponent<StandInTitlePress>();  // harmless next to the game's input
    auto* ender = standIns->AddComponent<StandInLevelEnder>();
    ender->secondsToEnd = 0.5f;
    ender->secondsToContinue = 1.0f;
    Step(frames);
    engine->Shutdown();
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

TEST_F(HeadlessFlowTest, APressPlaysLevelZeroAndAWinStoresTheNextIndex) {
  // Press at 0.5 s, play 0.5 s, continue 1 s later, 0.25 s of fade: index 1 is loaded by 2.5 s.
  Run("0.5 down 0.5 0.5\n0.6 up 0.5 0.5\n", 3 * 60);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
  GameManager* game = GameManager::instance();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->state, GameState::Title);
  EXPECT_EQ(game->level(), 2);
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(1));
  engine.reset();

  const std::vector<platform::Json> lines = AnalyticsLines();
  EXPECT_TRUE(HasProgression(lines, "Start", "Level_0000"));
  EXPECT_TRUE(HasProgression(lines, "Complete", "Level_0000"));
  EXPECT_FALSE(HasProgression(lines, "Start", "Level_0001")) << "index 1 waits for a press";
  const platform::Json settings = Settings();
  EXPECT_EQ(settings["ints"]["Level"], 1);
  EXPECT_EQ(settings["ints"]["EventLevel"], 2);

  // The next run starts on index 1 (stopped before the stand-in ends that level too).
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
  EXPECT_TRUE(AnalyticsLines().empty());
  EXPECT_FALSE(Settings()["ints"].contains("Level"));
}

}  // namespace
}  // namespace game_test
