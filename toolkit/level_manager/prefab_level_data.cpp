/*
 * Loads a level by copying its template and unloads it by requesting the copy's destruction, with
 * the finish callbacks run within the call. A successful load links the level and its data both
 * ways and makes this the manager's active level data. A failed one logs an error and reports the
 * load as abandoned instead of finishing.
 */
#include "toolkit/level_manager/prefab_level_data.h"

#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/core/extensions/scene_object_x.h"
#include "toolkit/level_manager/level_manager.h"

namespace VantoraTools::LevelManager::Levels::Prefabs {

void PrefabLevelData::Load(ProgressCallback, FinishCallback _onFinishLoadCallback) {
  if (!m_levelRef) {
    platform::Log::Error("PrefabLevelData '" + Label() + "': m_levelRef names no template");
    ReportLoadAbandoned();
    return;
  }
  LevelManager* manager = LevelManager::Instance();
  // Without a manager the copy gets no parent, and the load still goes on.
  PrefabLevel* level = platform::Instantiate(m_levelRef, manager ? &manager->transform() : nullptr);
  if (!level) {
    platform::Log::Error("PrefabLevelData '" + Label() + "': the template '" +
                         m_levelRef.asset()->assetPath() + "' could not be copied");
    ReportLoadAbandoned();
    return;
  }
  // The links are set before the finish callback, so code run from it can already reach the level
  // through this level data.
  SetLevel(level);
  level->SetLevelData(this);
  if (manager) manager->SetActiveLevelData(this);
  if (_onFinishLoadCallback) _onFinishLoadCallback();
}

void PrefabLevelData::Unload(FinishCallback _onFinishUnloadCallback) {
  // Level() is null when nothing was loaded or the level is already destroyed; the callback still
  // runs then.
  if (Levels::Level* level = Level()) Core::Extensions::ObjectX::SafeDestroy(&level->gameObject());
  if (_onFinishUnloadCallback) _onFinishUnloadCallback();
}

}  // namespace VantoraTools::LevelManager::Levels::Prefabs

THRONG_REFLECT(VantoraTools::LevelManager::Levels::Prefabs::PrefabLevel,
               "VantoraTools.LevelManager.Levels.Prefabs.PrefabLevel",
               VantoraTools::LevelManager::Levels::Level) {}

THRONG_REFLECT(VantoraTools::LevelManager::Levels::Prefabs::PrefabLevelData,
               "VantoraTools.LevelManager.Levels.Prefabs.PrefabLevelData",
               VantoraTools::LevelManager::Levels::LevelData) {
  type.Field("m_levelRef",
             &VantoraTools::LevelManager::Levels::Prefabs::PrefabLevelData::m_levelRef)
      .Required("the template of the level, copied when the level loads");
}
