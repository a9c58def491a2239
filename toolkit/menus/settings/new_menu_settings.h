// NewMenuSettings: what the authoring tool generates for a new menu and where (offered under
// "VantoraTools/Menus/Settings", file name "NewMenuSettings"): a menu-list entry, a code file for
// the menu's class, an object template and a safe-area rectangle. Read-only at run time; the tool
// that reads it works at authoring time.
#pragma once

#include <string>

#include "platform/scene/asset.h"

namespace VantoraTools::Menus {

class NewMenuSettings : public platform::Asset {
 public:
  static constexpr const char* DEFAULT_MENULIST_PATH = "Assets/_Game/Scripts/Menus/MenuLists";
  static constexpr const char* DEFAULT_SCRIPT_FILE_PATH = "Assets/_Game/Scripts/Menus";
  static constexpr const char* DEFAULT_PREFAB_PATH = "Assets/_Game/Prefabs/Menus";
  // Where the tool finds its default settings asset.
  static constexpr const char* DefaultSettingsPath = "Assets/VantoraTools/Menus/Templates/Settings";
  static constexpr const char* DefaultSettingsName = "NewMenuSettings.asset";

  bool AddToMenuList() const { return _addToMenuList; }
  const std::string& MenuListPath() const { return _menuListPath; }
  bool CreateScriptFile() const { return _createScriptFile; }
  const std::string& ScriptFilePath() const { return _scriptFilePath; }
  bool CreatePrefab() const { return _createPrefab; }
  const std::string& PrefabPath() const { return _prefabPath; }
  bool CreateSafeArea() const { return _createSafeArea; }

  // Authored.
  bool _addToMenuList = true;
  std::string _menuListPath = DEFAULT_MENULIST_PATH;
  bool _createScriptFile = true;
  std::string _scriptFilePath = DEFAULT_SCRIPT_FILE_PATH;
  bool _createPrefab = true;
  std::string _prefabPath = DEFAULT_PREFAB_PATH;
  bool _createSafeArea = true;
};

}  // namespace VantoraTools::Menus
