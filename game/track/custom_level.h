// CustomLevel: the root of every level of the game, a template level that knows its finish line
// and wears its theme (the road, ground and sky colours and the props beside the track).
#pragma once

#include "game/track/level_end.h"
#include "game/track/level_theme.h"
#include "platform/scene/object.h"
#include "toolkit/level_manager/prefab_level.h"

class CustomLevel : public VantoraTools::LevelManager::Levels::Prefabs::PrefabLevel {
 public:
  // The first LevelEnd on the level root or its active descendants, found once when the level
  // is created; null when the level has none.
  platform::Handle<LevelEnd> levelEnd;
  // Authored; null keeps the colours the scene already shows and places no props. A theme that
  // cannot dress a level is refused when the level is loaded.
  LevelTheme* theme = nullptr;

 protected:
  // Finds the finish and dresses the level's road, ground, kerbs and sky.
  void Awake() override;
  // Places the theme's side props (the level is whole by then).
  void Start() override;
};
