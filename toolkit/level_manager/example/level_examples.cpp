// Registration of the two example level classes.
#include "platform/reflection/type_registry.h"
#include "toolkit/level_manager/example/prefab_level_example.h"
#include "toolkit/level_manager/example/scene_level_example.h"

// The empty body registers no fields or methods of its own; naming PrefabLevel as the base links
// the class to that level kind.
THRONG_REFLECT(VantoraTools::LevelManager::Example::PrefabLevelExample,
               "VantoraTools.LevelManager.Example.PrefabLevelExample",
               VantoraTools::LevelManager::Levels::Prefabs::PrefabLevel) {}

// Registered in the same way, with SceneLevel as its base.
THRONG_REFLECT(VantoraTools::LevelManager::Example::SceneLevelExample,
               "VantoraTools.LevelManager.Example.SceneLevelExample",
               VantoraTools::LevelManager::Levels::Scenes::SceneLevel) {}
