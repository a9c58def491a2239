// Example scene level: raises OnFinish on the event bus when the example game manager says the
// level is over. For a game to copy; the game itself does not use it.
#pragma once

#include "toolkit/core/design_patterns/event_bus.h"
#include "toolkit/level_manager/scene_level.h"

namespace VantoraTools::LevelManager::Example {

class SceneLevelExample : public Levels::Scenes::SceneLevel {
 public:
  class OnFinish : public Core::DesignPatterns::EventBus::EventBusAction<> {};
};

}  // namespace VantoraTools::LevelManager::Example
