// MenuList: the record the authoring tool generates menu-list code into (under the new-menu
// settings' MenuListPath). It has no fields; the menu manager only hands it out.
#pragma once

namespace VantoraTools::Menus {

struct MenuList {};

}  // namespace VantoraTools::Menus
