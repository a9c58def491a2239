// Level: the behaviour at the root of a loaded level. It knows the (copied) level data that
// created it and, for a level held in its own scene, every root object of that scene, which
// SetActive switches on and off together. SceneLevel and PrefabLevel are the two kinds.
#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_object.h"

namespace VantoraTools::LevelManager::Levels {

class LevelData;

class Level : public platform::Behaviour {
 public:
  // The level data copy that created this level; null before it is linked or once it is gone.
  Levels::LevelData* LevelData() const { return m_levelData.get(); }
  // For a scene level, every root object of its scene (handles: they read empty once destroyed);
  // empty for a template level.
  const std::vector<platform::Handle<platform::SceneObject>>& RootSceneObjects() const {
    return m_rootSceneObjects;
  }
  // The value last passed to SetActive; false at first.
  bool IsActivated() const { return m_isActivated; }

  // Activates or deactivates every root object of RootSceneObjects (none for a template level),
  // then remembers the value.
  void SetActive(bool value);

  // --- Set by the level kinds of the toolkit when they link a level ---
  void SetLevelData(Levels::LevelData* levelData);
  void SetRootSceneObjects(std::vector<platform::Handle<platform::SceneObject>> roots) {
    m_rootSceneObjects = std::move(roots);
  }

 protected:
  Level() = default;

 private:
  platform::Handle<Levels::LevelData> m_levelData;
  std::vector<platform::Handle<platform::SceneObject>> m_rootSceneObjects;
  bool m_isActivated = false;
};

}  // namespace VantoraTools::LevelManager::Levels
