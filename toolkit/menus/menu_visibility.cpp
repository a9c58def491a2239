/*
 * Finds the Menu beside this component on demand and registers the authored flag for reflection.
 */
#include "toolkit/menus/menu_visibility.h"

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "toolkit/menus/menu.h"

namespace VantoraTools::Menus {

Menus::Menu* MenuVisibility::Menu() {
  // An empty result is not remembered, so the lookup runs again on later calls until a Menu is
  // found.
  if (!_menu) _menu = GetComponent<Menus::Menu>();
  return _menu.get();
}

}  // namespace VantoraTools::Menus

THRONG_REFLECT(VantoraTools::Menus::MenuVisibility, "VantoraTools.Menus.MenuVisibility",
               platform::Behaviour) {
  type.Field("InInvisibleList", &VantoraTools::Menus::MenuVisibility::InInvisibleList);
}
