// SceneLevelData: a level held in a scene of the build, loaded additively next to the main scene
// and unloaded again. Both run over later frames as routines on a hidden host object; the load
// reports its progress once per frame and, once the scene is there, makes it the active scene,
// finds its SceneLevel, links it and writes "CheckLoadProgression Ended " to the log.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "toolkit/core/design_patterns/singleton.h"
#include "toolkit/level_manager/level_data.h"
#include "toolkit/level_manager/scene_level.h"

namespace VantoraTools::LevelManager::Levels::Scenes {

class SceneLevelData : public LevelData {
 public:
  // Runs the scene levels' routines. Made on first use on an object of its own; it lives and
  // dies with the scene that was active then. Its object hides itself from hierarchy listings
  // when the host first starts.
  class RoutineHost : public Core::DesignPatterns::Singleton<RoutineHost> {
   public:
    static void Start(platform::Routine routine);

   protected:
    void Start() override;
  };

  // Authored: the build index of the level's scene.
  int32_t SceneIndex() const { return m_sceneIndex; }
  // The last load or unload started; null before the first, or when the engine refused it.
  const std::shared_ptr<platform::AsyncOperation>& asyncOperation() const {
    return m_asyncOperation;
  }

 protected:
  void Load(ProgressCallback _onProgressLoadCallback,
            FinishCallback _onFinishLoadCallback) override;
  void Unload(FinishCallback _onFinishUnloadCallback) override;
  // Called once the level has been found and linked, before the finish callback.
  virtual void OnLevelCreated(Levels::Level* level) {}

 private:
  template <class>
  friend struct ::platform::Reflector;

  static platform::Routine LoadRoutine(platform::Handle<SceneLevelData> self,
                                       ProgressCallback progress, FinishCallback finish);
  static platform::Routine UnloadRoutine(platform::Handle<SceneLevelData> self,
                                         FinishCallback finish);
  // Links the level of the freshly loaded scene; false when the scene holds none.
  bool LinkLevel();

  int32_t m_sceneIndex = 0;
  std::shared_ptr<platform::AsyncOperation> m_asyncOperation;
};

}  // namespace VantoraTools::LevelManager::Levels::Scenes
