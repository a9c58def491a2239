// Example of a game's screens on the menu system (the MenuExample scene): buttons call Open with
// a menu id, which shows that menu with its own transition while the shown ones hide with theirs;
// a toggle switches the manager's invisible mode, and a status line shows the menus' states and
// whether input is blocked. For a game to copy; the game itself does not use it.
#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class Text;
}

namespace VantoraTools::Menus::Example {

class MenuExample : public platform::Behaviour {
 public:
  // Shows the menu `_id`, closing the shown ones; an unknown id is logged by the manager.
  void Open(std::string _id);
  // Switches the manager's invisible mode.
  void ToggleInvisibleMode();

  // Authored: the menu shown with its transition when the example starts, and the status line
  // (optional).
  std::string firstMenu;
  platform::Handle<platform::Text> status;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace VantoraTools::Menus::Example
