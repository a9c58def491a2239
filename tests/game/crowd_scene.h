// Shared by the crowd tests: an engine on the shipped assets with a scratch data folder, a seeded
// random source for the crowd, and the main-scene pieces the crowd talks to (game manager, level
// manager with one template level, display, camera rig), plus the crowd from its template. Levels
// are object trees given as JSON that may instance the shipped gate and block-row templates.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/track/block.h"
#include "game/track/block_row.h"
#include "game/crowd/crowd_member.h"
#include "game/support/crowd_random.h"
#include "game/presentation/custom_camera.h"
#include "game/track/custom_level.h"
#include "game/flow/game_manager.h"
#include "game/crowd/player_controller.h"
#include "game/track/portal.h"
#include "game/flow/ui_manager.h"
#include "platform/base/clock.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/base/log.h"
#include "platform/presentation/camera.h"
#include "platform/engine/engine.h"
#include "platform/services/haptics.h"
#include "platform/ui/text.h"
#include "support/scratch_folder.h"
#include "toolkit/level_manager/level_manager.h"
#include "toolkit/level_manager/level_sequence_by_loop.h"
#include "toolkit/level_manager/prefab_level_data.h"

namespace crowd_test {

inline std::filesystem::path AssetsDir() {
  return std::filesystem::path(THRONG_SOURCE_DIR) / "assets";
}

// The shipped database (the one Engine::assetsDir points to).
inline platform::AssetDatabase& ShippedAssets() {
  return platform::AssetDatabase::ForFolder(AssetsDir());
}

// A shipped template, loaded (and checked) on first use.
inline const platform::Template& ShippedTemplate(const std::string& pPath) {
  return dynamic_cast<const platform::Template&>(ShippedAssets().Load(pPath));
}

// A template built from JSON text against the shipped assets; throws ContentError when refused.
inline std::unique_ptr<platform::Template> TemplateFromText(const std::string& pText,
                                                            const std::string& pFile) {
  return platform::Template::FromJson(platform::ParseJson(pText, pFile), pFile, ShippedAssets());
}

// A copy of `pOriginal` as a root of the active scene, with the component T of its root.
template <class T>
T* Spawn(const platform::Template& pOriginal, const glm::vec3& pAt = glm::vec3(0.0f)) {
  platform::SceneObject* copy =
      platform::Instantiate(pOriginal, pAt, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  return copy ? copy->GetComponent<T>() : nullptr;
}

// An engine on the shipped assets with a seeded crowd random source. Log lines are captured (and
// muted); tests read them through `log`.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest()
      : dataDir_(test_support::ScratchFolder("crowd")),
        engine_(std::make_unique<platform::Engine>(platform::EngineConfig{dataDir_, AssetsDir()})),
        random_(20240501u) {
    CrowdRandom::SetSource(&random_);
    auto haptics = std::make_unique<platform::LoggedHaptics>();
    haptics_ = haptics.get();
    engine_->SetHaptics(std::move(haptics));
  }
  ~EngineTest() override {
    engine_.reset();
    CrowdRandom::SetSource(nullptr);
    std::filesystem::remove_all(dataDir_);
  }

  platform::Engine& engine() { return *engine_; }
  // One frame of 0.02 s.
  void Frame() { engine_->Step(0.02f); }
  void Frames(int pCount) {
    for (int i = 0; i < pCount; ++i) Frame();
  }
  // Steps frames until `pDone` holds or `pLimit` frames have run; true when it held.
  bool FramesUntil(const std::function<bool()>& pDone, int pLimit = 2000) {
    for (int i = 0; i < pLimit; ++i) {
      if (pDone()) return true;
      Frame();
    }
    return pDone();
  }
  int light() const { return haptics_->Count(platform::HapticPattern::LightImpact); }
  int medium() const { return haptics_->Count(platform::HapticPattern::MediumImpact); }

  platform::LogCapture log;

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<platform::Engine> engine_;
  VantoraTools::Core::Extensions::MersenneRandomSource random_;
  platform::LoggedHaptics* haptics_ = nullptr;
};

// The main scene around the crowd: level manager with the level given to Load (one template
// level), display, camera rig, the crowd from its template and the game manager, which enters
// the title state (and loads the level) in the first frame.
class CrowdSceneTest : public EngineTest {
 protected:
  // `pChildren` is the JSON array of the level's objects besides its finish line at z = pEndZ.
  void Load(const std::string& pChildren, float pEndZ = 200.0f) {
    const std::string level = R"({"name": "TestLevel", "components": [{"type": "CustomLevel"}],
        "children": [{"name": "LevelEnd", "position": [0, 0, )" +
                              std::to_string(pEndZ) +
                              R"(], "components": [{"type": "LevelEnd"}]})" +
                              (pChildren.empty() ? "" : ", " + pChildren) + "]}";
    levelTemplate_ = TemplateFromText(level, "levels/TestLevel.json");
    levelData_ = std::make_unique<VantoraTools::LevelManager::Levels::Prefabs::PrefabLevelData>();
    levelData_->m_levelRef =
        platform::TemplateRef<VantoraTools::LevelManager::Levels::Prefabs::PrefabLevel>(
            levelTemplate_.get());
    sequence_ =
        std::make_unique<VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoop>();
    sequence_->m_levelsData = {levelData_.get()};

    platform::SceneObject* managers = engine().CreateObject("LevelManager");
    managers->SetActive(false);
    managers->AddComponent<VantoraTools::LevelManager::LevelManager>()->m_levelSequence =
        sequence_.get();
    managers->SetActive(true);
    engine().CreateObject("UI")->AddComponent<UIManager>();

    platform::SceneObject* rig = engine().CreateObject("CameraRig");
    platform::SceneObject* cam = engine().CreateObject("Main Camera");
    cam->transform().SetParent(&rig->transform(), false);
    platform::SceneObject* end = engine().CreateObject("EndPos");
    end->transform().SetParent(&rig->transform(), false);
    end->transform().SetLocalPosition(glm::vec3(0, 3, -4));
    rig->SetActive(false);
    camera = rig->AddComponent<CustomCamera>();
    camera->mainCam = cam->AddComponent<platform::Camera>();
    camera->endPos = end;
    rig->SetActive(true);

    crowd = Spawn<PlayerController>(ShippedTemplate("templates/crowd/Crowd"));
    ASSERT_NE(crowd, nullptr);
    game = engine().CreateObject("GameManager")->AddComponent<GameManager>();
    Frame();
    ASSERT_NE(game->loadedLevel(), nullptr) << "the test level did not load";
  }

  // Head count before play: pHeadCount - 1 followers, placed on their slots at once.
  void SetHeadCount(int pHeadCount) {
    crowd->AddPlayerCharacter(pHeadCount - 1, true);
    Frames(3);
  }
  void Play() { game->Play(); }

  int headCount() const { return crowd->followerCount() + 1; }
  std::string label() const { return crowd->characterCountText()->text; }
  platform::SceneObject* LevelObject(const std::string& pPath) {
    platform::Transform* t = game->loadedLevel()->transform().Find(pPath);
    return t ? &t->gameObject() : nullptr;
  }
  template <class T>
  T* InLevel(const std::string& pPath) {
    platform::SceneObject* o = LevelObject(pPath);
    return o ? o->GetComponent<T>() : nullptr;
  }
  float crowdZ() const { return crowd->transform().position().z; }

  PlayerController* crowd = nullptr;
  GameManager* game = nullptr;
  CustomCamera* camera = nullptr;

 private:
  std::unique_ptr<platform::Template> levelTemplate_;
  std::unique_ptr<VantoraTools::LevelManager::Levels::Prefabs::PrefabLevelData> levelData_;
  std::unique_ptr<VantoraTools::LevelManager::Levels::LevelSequences::LevelSequenceByLoop>
      sequence_;
};

// JSON of a gate instance at z with an operation and operand.
inline std::string GateAt(float pZ, const std::string& pType, int pValue,
                          const std::string& pName = "Gate", float pX = 0.0f) {
  return R"({"template": "templates/gates/Portal", "name": ")" + pName + R"(", "position": [)" +
         std::to_string(pX) + ", 0, " + std::to_string(pZ) +
         R"(], "overrides": [{"path": "", "component": "Portal", "fields": {"portalType": ")" +
         pType + R"(", "byValue": )" + std::to_string(pValue) + "}}]}";
}

// JSON of a block row at z whose blocks all have pHP hit points.
inline std::string RowAt(float pZ, int pCount, int pHP, const std::string& pName = "Row") {
  return R"({"template": "templates/blocks/BlockRow", "name": ")" + pName +
         R"(", "position": [0, 0, )" + std::to_string(pZ) +
         R"(], "overrides": [{"path": "", "component": "BlockRow", "fields": {"blocksCount": )" +
         std::to_string(pCount) + R"(, "blocksHP": [)" + std::to_string(pHP) +
         R"(], "defaultBlockHP": )" + std::to_string(pHP) + "}}]}";
}

}  // namespace crowd_test
