// Publishes the game's state for outside watchers (the browser page's hook, test drivers): the
// state's name, the level index, the head count (leader included) and the crowd root's position.
// Lives beside the game manager in the main scene; values are published only when they change.
#pragma once

#include <string>

#include "platform/scene/component.h"

class StateReporter : public platform::Behaviour {
 protected:
  void LateUpdate() override;

 private:
  std::string _state;
  int _level = -1;
  int _headCount = -1;
  float _crowdX = 0, _crowdZ = 0;
  bool _crowdKnown = false;
};
