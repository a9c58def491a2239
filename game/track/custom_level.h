// CustomLevel: the root of every level of the game, a template level that knows its finish line.
#pragma once

#include "game/track/level_end.h"
#include "platform/scene/object.h"
#include "toolkit/level_manager/prefab_level.h"

class CustomLevel : public VantoraTools::LevelManager::Levels::Prefabs::PrefabLevel {
 public:
  // The first LevelEnd on the level root or its active descendants, found once when the level
  // is created; null when the level has none.
  platform::Handle<LevelEnd> levelEnd;

 protected:
  void Awake() override;
};
