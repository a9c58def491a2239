/*
 * Switches a level's root objects as one and links the level to its data.
 */
#include "toolkit/level_manager/level.h"

#include "platform/reflection/type_registry.h"
#include "toolkit/level_manager/level_data.h"

namespace VantoraTools::LevelManager::Levels {

// Roots destroyed since linking read empty and are skipped; the flag is set even when no root is
// left, so it reflects the call, not the objects.
void Level::SetActive(bool value) {
  for (const platform::Handle<platform::SceneObject>& root : m_rootSceneObjects)
    if (platform::SceneObject* object = root.get()) object->SetActive(value);
  m_isActivated = value;
}

void Level::SetLevelData(Levels::LevelData* levelData) {
  m_levelData = levelData;
}

}  // namespace VantoraTools::LevelManager::Levels

THRONG_REFLECT(VantoraTools::LevelManager::Levels::Level, "VantoraTools.LevelManager.Levels.Level",
               platform::Behaviour) {
  type.Method("SetActive", &VantoraTools::LevelManager::Levels::Level::SetActive, {"value"});
}
