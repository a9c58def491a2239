// Wait: animates nothing; the menu's change ends after `duration` seconds of game time (so it
// does not end while the game is paused), always on a later frame.
#pragma once

#include "toolkit/menus/transitions/transition.h"

namespace VantoraTools::Menus::Transitions {

class Wait : public Transition {
 public:
  void Play(Menu& menu, std::function<void()> callback) override;
  void SetToFrom(Menu& menu) override;
  void SetToTo(Menu& menu) override;

  // Authored.
  float duration = 0.25f;
};

}  // namespace VantoraTools::Menus::Transitions
