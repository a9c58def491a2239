// Stand-in for the crowd controller, to be replaced by PlayerController: it ends every level
// after `secondsToEnd` seconds of play (won, or lost when `loseLevels` is set) and, standing in
// for the continue control of the end screens, calls GameManager::Reset `secondsToContinue`
// seconds later. Game time; it counts only while the game is in the matching state.
#pragma once

#include "platform/scene/component.h"

class StandInLevelEnder : public platform::Behaviour {
 public:
  float secondsToEnd = 3.0f;
  float secondsToContinue = 2.0f;
  bool loseLevels = false;

 protected:
  void Update() override;

 private:
  float _playing = 0.0f;
  float _ended = 0.0f;
};
