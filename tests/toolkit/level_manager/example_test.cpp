// The example set: a game manager that loads level 0 when created and the next index whenever the
// active example level raises its finish event on the event bus.
#include <gtest/gtest.h>

#include "level_manager_fixture.h"
#include "toolkit/level_manager/example/game_manager.h"
#include "toolkit/level_manager/example/prefab_level_example.h"

namespace level_manager_test {
namespace {

using LM::Example::GameManager;

class ExampleTest : public LevelManagerTest {
 protected:
  GameManager& MakeGame() {
    platform::SceneObject* object = engine.CreateObject("Game");
    object->SetActive(false);
    auto* game = object->AddComponent<GameManager>();
    game->m_levelManager = &Manager();
    object->SetActive(true);
    return *game;
  }
};

TEST_F(ExampleTest, NextLevelLoadsTheFollowingIndexThroughTheEventBus) {
  AddTemplateLevel("A", "VantoraTools.LevelManager.Example.PrefabLevelExample");
  AddTemplateLevel("B", "VantoraTools.LevelManager.Example.PrefabLevelExample");
  GameManager& game = MakeGame();
  EXPECT_EQ(game.m_levelIndex, 0);
  EXPECT_EQ(Manager().ActiveLevelData()->Id(), "A");
  game.NextLevel();
  EXPECT_EQ(game.m_levelIndex, 1);
  EXPECT_EQ(Manager().ActiveLevelData()->Id(), "B");
  game.NextLevel();
  EXPECT_EQ(game.m_levelIndex, 2);
  EXPECT_EQ(Manager().ActiveLevelData()->Id(), "A") << "index 2 loops back to entry 0";
}

TEST_F(ExampleTest, NextLevelWithoutAnExampleLevelDoesNothing) {
  // The sequence has no level: index 0 cannot load, nothing becomes active.
  GameManager& game = MakeGame();
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "level index 0 could not be loaded"));
  game.NextLevel();
  EXPECT_EQ(game.m_levelIndex, 0);
  EXPECT_EQ(Manager().LoadedLevelDataCount(), 1);

  AddTemplateLevel("A");  // a level that is not an example level
  Manager().LoadLevel(0);
  game.NextLevel();
  EXPECT_EQ(game.m_levelIndex, 0);
}

TEST_F(ExampleTest, ADestroyedGameManagerNoLongerListens) {
  AddTemplateLevel("A", "VantoraTools.LevelManager.Example.PrefabLevelExample");
  GameManager& game = MakeGame();
  engine.DestroyImmediate(&game.gameObject());
  VantoraTools::Core::DesignPatterns::EventBus::Get<LM::Example::PrefabLevelExample::OnFinish>()
      ->Invoke();
  EXPECT_EQ(Manager().LoadedLevelDataCount(), 1);
}

}  // namespace
}  // namespace level_manager_test
