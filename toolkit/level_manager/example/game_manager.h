// Example of a game driving the level manager through the event bus: it loads level 0 when it is
// created, and loads the next index whenever the active example level raises its OnFinish.
// For a game to copy; the game itself does not use it.
#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "toolkit/level_manager/level_manager.h"

namespace VantoraTools::LevelManager::Example {

class GameManager : public platform::Behaviour {
 public:
  // For a button: raises the OnFinish of the active example level (template first, then scene);
  // nothing when there is no active level or it is of neither kind.
  void NextLevel();

  // Authored.
  platform::Handle<LevelManager> m_levelManager;
  // The index loaded last.
  int32_t m_levelIndex = 0;

 protected:
  // Loads index 0 and listens to both OnFinish events.
  void Awake() override;
  // Leaves both events: the bus outlives this object.
  void OnDestroy() override;

 private:
  void OnLevelFinished();
  bool m_listening = false;
};

}  // namespace VantoraTools::LevelManager::Example
