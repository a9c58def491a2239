/*
 * Loads a level by adding its scene to those already open and unloads it by removing that scene,
 * both over several frames. Load and Unload store the engine's operation in m_asyncOperation and
 * start a coroutine on a hidden host object, which polls that operation once a frame. After a
 * successful load, LinkLevel finds the level in the scene and ties it to this level data before
 * the finish callback runs.
 */
#include "toolkit/level_manager/scene_level_data.h"

#include <vector>

#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "toolkit/core/design_patterns/singleton_attribute.h"
#include "toolkit/level_manager/level_manager.h"

namespace VantoraTools::LevelManager::Levels::Scenes {

void SceneLevelData::RoutineHost::Start(platform::Routine routine) {
  // The routine runs on the single host, not on the level data. If there is no host, it is not
  // started.
  if (RoutineHost* host = Instance()) host->StartCoroutine(std::move(routine));
}

void SceneLevelData::RoutineHost::Start() {
  // Adds the flag with |= so that flags already set on the object stay.
  gameObject().hideFlags |= static_cast<uint32_t>(platform::HideFlags::HideInHierarchy);
}

void SceneLevelData::Load(ProgressCallback _onProgressLoadCallback,
                          FinishCallback _onFinishLoadCallback) {
  // Null when the engine refused the request (it logged why); the routine then ends the load.
  m_asyncOperation =
      platform::engine().scenes().LoadSceneAsync(m_sceneIndex, platform::LoadSceneMode::Additive);
  // m_asyncOperation must be set before this call, because the routine reads it to decide whether
  // to wait.
  RoutineHost::Start(
      LoadRoutine(this, std::move(_onProgressLoadCallback), std::move(_onFinishLoadCallback)));
}

void SceneLevelData::Unload(FinishCallback _onFinishUnloadCallback) {
  platform::SceneManager& scenes = platform::engine().scenes();
  // Unloading goes by scene name, so the build index is translated first.
  m_asyncOperation = scenes.UnloadSceneAsync(scenes.SceneNameByBuildIndex(m_sceneIndex));
  RoutineHost::Start(UnloadRoutine(this, std::move(_onFinishUnloadCallback)));
}

platform::Routine SceneLevelData::LoadRoutine(platform::Handle<SceneLevelData> self,
                                              ProgressCallback progress, FinishCallback finish) {
  // The operation is read from the level data at every step: a later Load or Unload replaces it.
  for (;;) {
    // The level data can be destroyed while the routine is suspended, so the handle is tested
    // after every wait. Once it is gone, the routine ends without a callback.
    if (!self) co_return;
    // The local shared pointer keeps the operation alive through the progress callback, even if
    // that call replaces the member.
    const std::shared_ptr<platform::AsyncOperation> operation = self->m_asyncOperation;
    if (!operation || operation->isDone) break;
    if (progress) progress(operation->progress);
    co_await platform::NextFrame{};
  }
  // A refused request, whose operation is null, leaves the loop at once but still passes this wait
  // before it is reported as abandoned.
  co_await platform::WaitForSeconds{0.0f};
  if (!self) co_return;
  const std::shared_ptr<platform::AsyncOperation> operation = self->m_asyncOperation;
  // LinkLevel comes last in the condition because it changes the active scene and must not run for
  // a failed operation.
  if (!operation || operation->failed || !self->LinkLevel()) {
    self->ReportLoadAbandoned();
    co_return;
  }
  // Relies on LinkLevel having set the level that is passed on here.
  self->OnLevelCreated(self->Level());
  platform::Log::Message("CheckLoadProgression Ended ");
  if (finish) finish();
}

// Returns false when the scene is not found or holds no SceneLevel. In the second case the scene
// has already become the active one, but no level is linked.
bool SceneLevelData::LinkLevel() {
  platform::SceneManager& scenes = platform::engine().scenes();
  platform::Scene* scene = scenes.GetSceneByName(scenes.SceneNameByBuildIndex(m_sceneIndex));
  if (!scene) return false;
  scenes.SetActiveScene(scene);
  const std::vector<platform::SceneObject*> roots = scenes.GetActiveScene()->GetRootGameObjects();
  SceneLevel* level = nullptr;
  // The first root with a SceneLevel on itself or below it wins, and later roots are not searched.
  for (platform::SceneObject* root : roots)
    if ((level = root->GetComponentInChildren<SceneLevel>()) != nullptr) break;
  if (!level) return false;

  SetLevel(level);
  level->SetLevelData(this);
  level->SetRootSceneObjects(
      std::vector<platform::Handle<platform::SceneObject>>(roots.begin(), roots.end()));
  if (LevelManager* manager = LevelManager::Instance()) manager->SetActiveLevelData(this);
  return true;
}

platform::Routine SceneLevelData::UnloadRoutine(platform::Handle<SceneLevelData> self,
                                                FinishCallback finish) {
  for (;;) {
    if (!self) co_return;
    const std::shared_ptr<platform::AsyncOperation> operation = self->m_asyncOperation;
    // A null operation counts as ended, so the finish callback runs for it as well.
    if (!operation || operation->isDone) break;
    co_await platform::NextFrame{};
  }
  co_await platform::WaitForSeconds{0.0f};
  if (self && finish) finish();
}

}  // namespace VantoraTools::LevelManager::Levels::Scenes

THRONG_REFLECT(VantoraTools::LevelManager::Levels::Scenes::SceneLevel,
               "VantoraTools.LevelManager.Levels.Scenes.SceneLevel",
               VantoraTools::LevelManager::Levels::Level) {}

THRONG_REFLECT(VantoraTools::LevelManager::Levels::Scenes::SceneLevelData::RoutineHost,
               "VantoraTools.LevelManager.Levels.Scenes.SceneLevelData+RoutineHost",
               platform::Behaviour) {
  using namespace VantoraTools::Core::DesignPatterns;
  // Automatic creation lets the first use of the host make one, so no scene has to contain it.
  SingletonAttribute(KeepAcrossScenesMode::Disable, MultipleInstanceMode::Replace,
                     AutoCreateMode::Enable, DestroyMode::SceneObject)
      .AnnotateType(type);
}

THRONG_REFLECT(VantoraTools::LevelManager::Levels::Scenes::SceneLevelData,
               "VantoraTools.LevelManager.Levels.Scenes.SceneLevelData",
               VantoraTools::LevelManager::Levels::LevelData) {
  // The build index is the one field registered here; the scene's name is looked up from it when
  // needed.
  type.Field("m_sceneIndex",
             &VantoraTools::LevelManager::Levels::Scenes::SceneLevelData::m_sceneIndex)
      .Private();
}
