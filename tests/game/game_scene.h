// Shared by the game-flow tests: an engine on the shipped assets with a scratch data folder (so
// stored settings and analytics files stay there), analytics and haptics kept in memory, and the
// game's managers built in code over the shipped level sequence, or the shipped main scene.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/flow/game_manager.h"
#include "game/flow/ui_manager.h"
#include "platform/content/asset_database.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/startup.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/services/analytics_sink.h"
#include "platform/services/haptics.h"
#include "platform/services/stored_settings.h"
#include "support/scratch_folder.h"
#include "toolkit/level_manager/level_data.h"
#include "toolkit/level_manager/level_manager.h"
#include "toolkit/level_manager/level_sequence.h"

namespace game_test {

class GameTest : public ::testing::Test {
 protected:
  GameTest() : dataDir(test_support::ScratchFolder("game")) { Restart(); }
  ~GameTest() override {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }

  // A new engine on the same data folder, as a restart of the program would be. Analytics and
  // haptics are kept in memory unless `fileAnalytics`.
  void Restart(bool fileAnalytics = false) {
    engine.reset();
    platform::EngineConfig config{dataDir, assetsDir};
    config.tester = tester;
    config.ads = ads;
    engine = std::make_unique<platform::Engine>(config);
    if (!fileAnalytics) {
      auto sink = std::make_unique<platform::MemoryAnalyticsSink>();
      analytics = sink.get();
      engine->SetAnalytics(std::move(sink));
    } else {
      analytics = nullptr;
    }
    auto logged = std::make_unique<platform::LoggedHaptics>();
    haptics = logged.get();
    engine->SetHaptics(std::move(logged));
    platform::RegisterContentScenes(*engine);
    platform::RunStartupSteps(*engine);
  }

  // The level manager over the shipped sequence, the display and the game manager, in code.
  GameManager& BuildGame(bool debug = false) {
    auto* sequence = platform::AssetsOf(*engine)
                         .Find<VantoraTools::LevelManager::Levels::LevelSequences::LevelSequence>(
                             "levels/LevelSequence");
    platform::SceneObject* levels = engine->CreateObject("LevelManager");
    levels->SetActive(false);
    levels->AddComponent<VantoraTools::LevelManager::LevelManager>()->m_levelSequence = sequence;
    levels->SetActive(true);
    engine->CreateObject("UIManager")->AddComponent<UIManager>();
    platform::SceneObject* object = engine->CreateObject("GameManager");
    object->SetActive(false);
    GameManager* game = object->AddComponent<GameManager>();
    game->debug = debug;
    object->SetActive(true);
    return *game;
  }

  // Runs made by Restart are tester builds (--tester).
  bool tester = false;

  void Step(int frames = 1, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine->Step(seconds);
  }
  // Steps until the game time has advanced by `seconds`.
  void Wait(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  VantoraTools::LevelManager::LevelManager& levels() {
    return *VantoraTools::LevelManager::LevelManager::Instance();
  }
  // The id of the level data the shipped sequence gives `index`, so that the tests follow the
  // shipped content as it changes.
  std::string LevelIdAt(int32_t index) {
    auto* sequence = platform::AssetsOf(*engine)
                         .Find<VantoraTools::LevelManager::Levels::LevelSequences::LevelSequence>(
                             "levels/LevelSequence");
    auto* data = sequence ? sequence->GetLevel(index) : nullptr;
    return data ? data->Id() : "";
  }
  // The id of the active level's data; empty when none.
  std::string ActiveLevelId() {
    auto* manager = VantoraTools::LevelManager::LevelManager::Instance();
    auto* data = manager ? manager->ActiveLevelData() : nullptr;
    return data ? data->Id() : "";
  }
  int ProgressionCount() const {
    int n = 0;
    for (const auto& e : analytics->events())
      if (e.kind == platform::AnalyticsEvent::Kind::Progression) ++n;
    return n;
  }

  platform::LogCapture log;
  std::filesystem::path dataDir;
  // The content the next Restart runs on.
  std::filesystem::path assetsDir = std::filesystem::path(THRONG_SOURCE_DIR) / "assets";
  // The advert backend of the next Restart ("debug", or none when empty).
  std::string ads;
  std::unique_ptr<platform::Engine> engine;
  platform::MemoryAnalyticsSink* analytics = nullptr;
  platform::LoggedHaptics* haptics = nullptr;
};

}  // namespace game_test
