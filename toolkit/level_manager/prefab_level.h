// PrefabLevel: the root behaviour of a level made from an object template. A game's own level
// class derives from it; the template's root carries that class.
#pragma once

#include "toolkit/level_manager/level.h"

namespace VantoraTools::LevelManager::Levels::Prefabs {

class PrefabLevel : public Level {
 protected:
  PrefabLevel() = default;
};

}  // namespace VantoraTools::LevelManager::Levels::Prefabs
