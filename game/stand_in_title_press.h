// Stand-in for the game input, to be replaced by InputManager: the first pointer press while the
// game is in its title state starts play. It does nothing else (no steering).
#pragma once

#include "platform/scene/component.h"

class StandInTitlePress : public platform::Behaviour {
 protected:
  void Update() override;
};
