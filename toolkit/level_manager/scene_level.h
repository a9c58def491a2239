// SceneLevel: the root behaviour of a level held in a scene of its own; the level's scene holds
// one, on a root object or one of its descendants.
#pragma once

#include "toolkit/level_manager/level.h"

namespace VantoraTools::LevelManager::Levels::Scenes {

class SceneLevel : public Level {
 protected:
  SceneLevel() = default;
};

}  // namespace VantoraTools::LevelManager::Levels::Scenes
