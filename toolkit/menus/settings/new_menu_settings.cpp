/*
 * Registers the authored options for generating a new menu; it holds no run-time logic.
 */
#include "toolkit/menus/settings/new_menu_settings.h"

#include "platform/reflection/type_registry.h"
#include "toolkit/menus/internal/load_checks.h"

THRONG_REFLECT(VantoraTools::Menus::NewMenuSettings, "VantoraTools.Menus.NewMenuSettings",
               platform::Asset) {
  using VantoraTools::Menus::NewMenuSettings;
  VantoraTools::Menus::Internal::CreateAssetMenu(type, "VantoraTools/Menus/Settings",
                                                 "NewMenuSettings");
  // Each string is given apart from its member pointer, so renaming a member in C++ leaves the
  // registered name unchanged. The leading underscores are part of the registered names.
  type.Field("_addToMenuList", &NewMenuSettings::_addToMenuList)
      .Field("_menuListPath", &NewMenuSettings::_menuListPath)
      .Field("_createScriptFile", &NewMenuSettings::_createScriptFile)
      .Field("_scriptFilePath", &NewMenuSettings::_scriptFilePath)
      .Field("_createPrefab", &NewMenuSettings::_createPrefab)
      .Field("_prefabPath", &NewMenuSettings::_prefabPath)
      .Field("_createSafeArea", &NewMenuSettings::_createSafeArea);
}
