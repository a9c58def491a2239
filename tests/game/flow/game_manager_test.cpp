// The game flow: stored progress, the five events and their order against the analytics calls
// and stored settings, the reset through the black screen, the debug jump, tester builds,
// haptics and the single-instance access.
#include "game/flow/game_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_scene.h"
#include "platform/base/json_io.h"
#include "platform/services/stored_settings.h"

namespace game_test {
namespace {

using platform::ProgressionStatus;
using Strings = std::vector<std::string>;

// Drives the game manager through title, play, failure, completion and reset, and checks the event
// order, the analytics, the stored settings and the screen. The usual path is BuildGame, one Step
// that loads the level, Play, then LevelComplete or Gameover; Reset and ChangeLevelDebug need a
// Wait because their work happens behind the fade. Progress is two stored numbers: Level, a
// zero-based index, and EventLevel, the counter shown to the player, which starts at one. The
// later fixtures keep the settings in a string, so writes can be counted across restarts.
class GameManagerTest : public GameTest {
 protected:
  // Listens to the five events, noting the state, the analytics count and the stored index.
  void Listen(GameManager& game) {
    // The outer call fixes the event's name, and the returned listener reads state, analytics and
    // settings only when the event fires. That makes each journal line a snapshot of what had
    // already happened at that moment; stored=-1 means the key does not exist yet.
    auto note = [this, &game](std::string name) {
      return [this, &game, name] {
        journal.push_back(name + " state=" + std::to_string(static_cast<int>(game.state)) +
                          " progressions=" + std::to_string(ProgressionCount()) +
                          " stored=" + std::to_string(engine->settings().GetInt("Level", -1)));
      };
    };
    game.onTitle.Add(note("title"));
    game.onPlay.Add(note("play"));
    game.onGameover.Add(note("gameover"));
    game.onLevelComplete.Add(note("complete"));
    game.onReset.Add(note("reset"));
  }
  Strings journal;
};

TEST_F(GameManagerTest, AFreshInstallStartsAtIndexZeroShowingOne) {
  GameManager& game = BuildGame();
  EXPECT_EQ(game.state, GameState::Title);
  EXPECT_EQ(engine->targetFrameRate, 60);
  // The state is already Title here, but the title event and the level load wait for the first
  // Step, which leaves a test time to add listeners.
  EXPECT_EQ(game.loadedLevel(), nullptr) << "the level loads at the first start";
  Step();
  EXPECT_EQ(game.level(), 1);
  EXPECT_EQ(game.eventLevel(), 1);
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(0));
  ASSERT_NE(game.loadedLevel(), nullptr);
  EXPECT_NE(game.loadedLevel()->levelEnd, nullptr);
  EXPECT_EQ(UIManager::instance()->currentLevelText(), "1");
  ASSERT_NE(game.levelEvent(), nullptr);
  EXPECT_EQ(game.levelEvent()->index, "Level_0000");
  EXPECT_EQ(ProgressionCount(), 0);
  EXPECT_FALSE(engine->settings().HasKey("Level")) << "nothing is stored before a completion";
}

TEST_F(GameManagerTest, StoredProgressIsReadWhenCreated) {
  // Both keys must be set before BuildGame, since the manager reads them when it is created. Index
  // 7 gives level() 8 and the analytics name Level_0007, while the screen shows the separate
  // counter, 3.
  engine->settings().SetInt("Level", 7);
  engine->settings().SetInt("EventLevel", 3);
  GameManager& game = BuildGame();
  Step();
  EXPECT_EQ(game.level(), 8);
  EXPECT_EQ(UIManager::instance()->currentLevelText(), "3");
  EXPECT_EQ(game.levelEvent()->index, "Level_0007");
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(7));
}

TEST_F(GameManagerTest, EventsComeBeforeAnalyticsAndStorage) {
  GameManager& game = BuildGame();
  Listen(game);
  Step();
  game.Play();
  game.LevelComplete();
  // At play the count is still 0, so the Start event is sent after the listeners ran. At
  // completion it is 1, that Start alone, and nothing is stored yet. Listeners therefore see the
  // progress from before the completion.
  EXPECT_EQ(journal, (Strings{"title state=0 progressions=0 stored=-1",
                              "play state=1 progressions=0 stored=-1",
                              "complete state=3 progressions=1 stored=-1"}));
  const auto& events = analytics->events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].status, ProgressionStatus::Start);
  EXPECT_EQ(events[0].names, Strings{"Level_0000"});
  EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
  EXPECT_EQ(events[1].names, Strings{"Level_0000"});
  // The time entry follows the completion but is no progression: the journal of a later reset
  // counts 2 after these same calls.
  EXPECT_EQ(events[2].name, "Time:Level_0000");
  EXPECT_EQ(engine->settings().GetInt("Level", -1), 1);
  EXPECT_EQ(engine->settings().GetInt("EventLevel", -1), 2);
  EXPECT_EQ(game.level(), 2);
}

TEST_F(GameManagerTest, AFailedLevelStoresNothingAndIsReplayed) {
  GameManager& game = BuildGame();
  Listen(game);
  Step();
  game.Play();
  game.Gameover();
  // Only the Start has been sent when the listeners run; the Fail comes after them, in the same
  // order as for a completion.
  EXPECT_EQ(journal.back(), "gameover state=2 progressions=1 stored=-1");
  EXPECT_EQ(analytics->events()[1].status, ProgressionStatus::Fail);
  EXPECT_EQ(analytics->events()[2].name, "Time:Level_0000");
  EXPECT_FALSE(engine->settings().HasKey("Level"));
  EXPECT_FALSE(engine->settings().HasKey("EventLevel"));

  game.Reset();
  Wait(0.5f);
  EXPECT_EQ(game.state, GameState::Title);
  EXPECT_EQ(game.levelEvent()->index, "Level_0000");
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(0));
  EXPECT_EQ(levels().LoadedLevelDataCount(), 2) << "the same index loaded again";
}

TEST_F(GameManagerTest, ResetRaisesOnResetThenTitleWhileTheScreenIsBlack) {
  GameManager& game = BuildGame();
  Listen(game);
  Step();
  game.Play();
  game.LevelComplete();
  // Drops the lines of the first round so that the journal holds only what Reset causes.
  journal.clear();
  // A handle turns false once its object is destroyed, which a plain pointer to the old level
  // could not show.
  platform::Handle<CustomLevel> first(game.loadedLevel());

  game.Reset();
  UIManager& ui = *UIManager::instance();
  EXPECT_TRUE(ui.blackScreenShown());
  Wait(0.2f);
  EXPECT_TRUE(journal.empty()) << "nothing happens until the screen is black";
  Wait(0.1f);
  // Both events fall between 0.2 s and 0.3 s after Reset. The reset line still has state 3, so its
  // listeners run before the state returns to title, and stored=1 is the index that the title then
  // loads.
  EXPECT_EQ(journal, (Strings{"reset state=3 progressions=2 stored=1",
                              "title state=0 progressions=2 stored=1"}));
  EXPECT_FLOAT_EQ(ui.blackScreenOpacity(), 1.0f);
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(1));
  EXPECT_EQ(ui.currentLevelText(), "2");
  EXPECT_EQ(game.levelEvent()->index, "Level_0001");
  EXPECT_FALSE(first) << "the previous level is gone";
  Wait(0.5f);
  EXPECT_FALSE(ui.blackScreenShown());
  EXPECT_FLOAT_EQ(ui.blackScreenOpacity(), 0.0f);
}

TEST_F(GameManagerTest, QuittingAfterACompletionRestartsOnTheNextLevel) {
  {
    // The reference lives in its own block because Restart replaces the engine that owns this
    // game.
    GameManager& game = BuildGame();
    Step();
    game.Play();
    game.LevelComplete();
  }
  Restart();
  GameManager& game = BuildGame();
  Step();
  EXPECT_EQ(game.level(), 2);
  EXPECT_EQ(UIManager::instance()->currentLevelText(), "2");
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(1));
}

TEST_F(GameManagerTest, ChangeLevelDebugJumpsAfterTheFadeAndKeepsTheCounter) {
  GameManager& game = BuildGame();
  Step();
  // The argument counts from one, like level(): 5 loads index 4, named Level_0004. Neither the
  // shown counter nor the stored progress moves with the jump.
  game.ChangeLevelDebug(5);
  Wait(0.5f);
  EXPECT_EQ(game.level(), 5);
  EXPECT_EQ(game.levelEvent()->index, "Level_0004");
  EXPECT_EQ(ActiveLevelId(), LevelIdAt(4));
  EXPECT_EQ(UIManager::instance()->currentLevelText(), "1");
  EXPECT_FALSE(engine->settings().HasKey("Level"));
}

// Index -1 has no level in a sequence without a hub: the error is logged, the game goes on.
TEST_F(GameManagerTest, AnIndexWithoutALevelIsReportedNotThrown) {
  GameManager& game = BuildGame();
  Step();
  game.ChangeLevelDebug(0);
  Wait(0.5f);
  EXPECT_EQ(game.state, GameState::Title);
  EXPECT_EQ(game.loadedLevel(), nullptr);
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "level index -1 could not be loaded"));
}

TEST_F(GameManagerTest, ATesterBuildLoadsTheDebugSceneAndSendsNoProgression) {
  GameManager& game = BuildGame(true);
  Step(5);
  EXPECT_NE(engine->scenes().GetSceneByName("Debug"), nullptr);
  ASSERT_NE(game.levelEvent(), nullptr);
  game.Play();
  game.Gameover();
  game.Reset();
  Wait(0.5f);
  game.Play();
  game.LevelComplete();
  EXPECT_EQ(ProgressionCount(), 0);
  EXPECT_TRUE(analytics->events().empty());
  // The failed round stored nothing and index 0 was played again, so the one completion moves the
  // stored index from 0 to 1.
  EXPECT_EQ(engine->settings().GetInt("Level", -1), 1) << "progress is stored all the same";
}

TEST_F(GameManagerTest, VibrateGoesToTheHaptics) {
  GameManager& game = BuildGame();
  game.Vibrate(platform::HapticPattern::LightImpact);
  game.Vibrate(platform::HapticPattern::MediumImpact);
  game.Vibrate(platform::HapticPattern::MediumImpact);
  EXPECT_EQ(haptics->Count(platform::HapticPattern::LightImpact), 1);
  EXPECT_EQ(haptics->Count(platform::HapticPattern::MediumImpact), 2);
}

TEST_F(GameManagerTest, ASecondGameManagerDestroysItselfAndLeavesTheFirstRegistered) {
  GameManager& first = BuildGame();
  platform::SceneObject* other = engine->CreateObject("Another GameManager");
  GameManager* second = other->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::instance(), &first);
  // The second manager is turned away as soon as it is added, but its object lasts until the next
  // Step, so a handle can still be taken from it.
  EXPECT_TRUE(other->destroyRequested());
  platform::Handle<GameManager> secondHandle(second);
  Step();
  EXPECT_FALSE(secondHandle);
  EXPECT_EQ(GameManager::instance(), &first);
  EXPECT_EQ(levels().LoadedLevelDataCount(), 1) << "only the registered one loads a level";
}

TEST_F(GameManagerTest, TheInstanceIsClearedWhenDestroyed) {
  GameManager& game = BuildGame();
  engine->DestroyImmediate(&game.gameObject());
  EXPECT_EQ(GameManager::instance(), nullptr);
}

// ---- Stored progress: one write per completion, values the game can play ----------------------

// The engine's settings kept in memory for the test (as the browser keeps them), counting saves.
class StoredProgressTest : public GameManagerTest {
 protected:
  // The first callback reads and reports nothing stored until a write has happened; the second
  // replaces the whole text and counts the call. They are installed before Restart so that the new
  // engine already starts on them.
  void SetUp() override {
    platform::StoredSettings::SetStorage(
        {[this](const std::filesystem::path&, std::string&) -> std::optional<std::string> {
           return text.empty() ? std::nullopt : std::optional<std::string>(text);
         },
         [this](const std::filesystem::path&, std::string_view written, std::string&) {
           text = std::string(written);
           ++writes;
           return true;
         }});
    Restart();  // the engine's store now reads and writes here
  }
  // The callbacks capture this fixture, while the storage is set for the class as a whole, so they
  // must be removed before the fixture goes away.
  void TearDown() override { platform::StoredSettings::SetStorage({}); }

  std::string text;
  int writes = 0;
};

TEST_F(StoredProgressTest, ALevelCompletionStoresIndexAndCounterInOneWrite) {
  GameManager& game = BuildGame();
  Step();
  game.Play();
  // Taken after Play, so that writes from the launch are not counted.
  const int before = writes;
  game.LevelComplete();
  EXPECT_EQ(writes - before, 1) << "a stop between two writes would keep one value only";
  const platform::Json stored = platform::ParseJson(text, "settings");
  EXPECT_EQ(stored["ints"]["Level"], 1);
  EXPECT_EQ(stored["ints"]["EventLevel"], 2);
}

// The one write of a start is the service SDK's launch count; the game itself writes nothing.
TEST_F(StoredProgressTest, AStartWithNothingNewWritesOnlyTheLaunchCount) {
  {
    GameManager& game = BuildGame();
    Step();
    game.Play();
    game.LevelComplete();
  }
  Restart();
  // The first Restart has already made its own launch write, so the baseline is taken after it;
  // the second Restart is the start being measured.
  const int before = writes;
  platform::Json previous = platform::ParseJson(text, "settings");
  Restart();
  BuildGame();
  Step(10);
  EXPECT_EQ(writes, before + 1);
  platform::Json now = platform::ParseJson(text, "settings");
  EXPECT_EQ(now["ints"]["SessionCount"], previous["ints"]["SessionCount"].get<int>() + 1);
  // With the launch count removed from both, the documents can be compared whole, which also
  // catches a key that was added or lost.
  now["ints"].erase("SessionCount");
  previous["ints"].erase("SessionCount");
  EXPECT_EQ(now, previous);
  EXPECT_EQ(GameManager::instance()->levelIndex(), 1);
}

// Stored values the game cannot play are repaired when read, with a warning; the next completion
// stores the repaired progress moved on, and nothing overflows at the 32-bit limits.
struct StoredCase {
  const char* name;
  int32_t level;
  int32_t eventLevel;
  int32_t index;      // read as
  int32_t counter;    // read as
  int warnings;
  int32_t nextIndex;  // stored by the next completion
  int32_t nextCounter;
};

// Runs the test once per StoredCase, on the in-memory settings of the parent fixture.
class StoredRangeTest : public StoredProgressTest,
                        public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredRangeTest, OutOfRangeValuesAreRepairedWithAWarning) {
  const StoredCase& c = GetParam();
  engine->settings().SetInt(GameManager::LEVEL, c.level);
  engine->settings().SetInt(GameManager::EVENT_LEVEL, c.eventLevel);
  // Only warnings raised while the manager reads the two values should count, so earlier lines are
  // dropped.
  log.Clear();
  GameManager& game = BuildGame();
  EXPECT_EQ(game.levelIndex(), c.index);
  EXPECT_EQ(game.eventLevel(), c.counter);
  int warnings = 0;
  for (const platform::LogLine& line : log.lines())
    if (line.type == platform::LogType::Warning &&
        line.message.find("is out of range") != std::string::npos)
      ++warnings;
  EXPECT_EQ(warnings, c.warnings);
  Step();
  EXPECT_EQ(game.state, GameState::Title);
  // level() is the index plus one, so an index of kMax would overflow here; kMax - 1 is the
  // largest that can be played.
  EXPECT_EQ(game.level() - 1, c.index);
  game.Play();
  game.LevelComplete();
  EXPECT_EQ(engine->settings().GetInt(GameManager::LEVEL), c.nextIndex);
  EXPECT_EQ(engine->settings().GetInt(GameManager::EVENT_LEVEL), c.nextCounter);
}

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// NegativeIndex reads -1 as 0 with one warning, and the next completion stores 1. At the top,
// index kMax is read as kMax - 1 and stays there after a completion, while its counter still goes
// from 5 to 6. A counter of kMax is valid, so it gives no warning, but it stops growing. The last
// case repairs both values and so expects two warnings.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredRangeTest,
    ::testing::Values(StoredCase{"InRange", 7, 3, 7, 3, 0, 8, 4},
                      StoredCase{"NegativeIndex", -1, 3, 0, 3, 1, 1, 4},
                      StoredCase{"IndexAtTheLargestInteger", kMax, 5, kMax - 1, 5, 1, kMax - 1, 6},
                      StoredCase{"CounterZero", 2, 0, 2, 1, 1, 3, 2},
                      StoredCase{"CounterAtTheLargestInteger", 4, kMax, 4, kMax, 0, 5, kMax},
                      StoredCase{"BothAtTheSmallestInteger", kMin, kMin, 0, 1, 2, 1, 2}),
    [](const ::testing::TestParamInfo<StoredCase>& pInfo) { return pInfo.param.name; });

}  // namespace
}  // namespace game_test
