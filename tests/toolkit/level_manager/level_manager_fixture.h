// Shared by the level manager tests: an engine with a main scene holding a level manager, template
// levels made in code, scene levels in scenes built in code, and a journal of callbacks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "toolkit/level_manager/level_manager.h"
#include "toolkit/level_manager/level_sequence_by_loop.h"
#include "toolkit/level_manager/prefab_level_data.h"
#include "toolkit/level_manager/scene_level_data.h"

namespace level_manager_test {

namespace LM = VantoraTools::LevelManager;

struct TestPrefabLevel : LM::Levels::Prefabs::PrefabLevel {};
struct OtherPrefabLevel : LM::Levels::Prefabs::PrefabLevel {};
struct TestSceneLevel : LM::Levels::Scenes::SceneLevel {};

// Level data whose authored fields the tests set directly.
struct TemplateLevel : LM::Levels::Prefabs::PrefabLevelData {
  void Set(std::string id, const platform::Template* level) {
    m_id = std::move(id);
    m_levelRef = platform::TemplateRef<LM::Levels::Prefabs::PrefabLevel>(level);
  }
};
struct SceneLevelOf : LM::Levels::Scenes::SceneLevelData {
  void Set(std::string id, int32_t sceneIndex);
};

class LevelManagerTest : public ::testing::Test {
 protected:
  LevelManagerTest();
  ~LevelManagerTest() override;

  // A template level whose root carries `type` (a PrefabLevel) and has one child "Track"; its
  // index is its position in the sequence.
  void AddTemplateLevel(const std::string& id,
                        const std::string& type = "Tests.LevelManager.TestPrefabLevel");
  // A scene level: the scene "<id>" holds roots "Root" (with a TestSceneLevel under "Root/Level"
  // unless `withLevel` is false) and "Scenery".
  void AddSceneLevel(const std::string& id, bool withLevel = true);
  // The manager on "Level Manager" in the main scene, with the sequence of the levels added.
  LM::LevelManager& Manager();

  // Callbacks that write "<what> <index>" to the journal.
  std::function<void()> Note(std::string what) {
    return [this, what] { journal.push_back(what); };
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(0.02f);
  }

  platform::Engine engine;
  platform::LogCapture log;
  std::vector<std::string> journal;
  LM::Levels::LevelSequences::LevelSequenceByLoop sequence;

 private:
  std::vector<std::unique_ptr<platform::Template>> templates_;
  std::vector<std::unique_ptr<LM::Levels::LevelData>> levels_;
  LM::LevelManager* manager_ = nullptr;
};

}  // namespace level_manager_test
