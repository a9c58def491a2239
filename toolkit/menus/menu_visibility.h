// MenuVisibility: the companion on a menu's object that says whether the menu takes part in the
// menu manager's invisible mode (InInvisibleList, authored). A menu without one stays out of it.
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace VantoraTools::Menus {

class Menu;

class MenuVisibility : public platform::Behaviour {
 public:
  // The Menu on the same object, looked up on first use and kept (weakly); null when there is none.
  Menus::Menu* Menu();

  // Authored: whether the manager's invisible mode makes this menu transparent.
  bool InInvisibleList = false;

 private:
  platform::Handle<Menus::Menu> _menu;
};

}  // namespace VantoraTools::Menus
