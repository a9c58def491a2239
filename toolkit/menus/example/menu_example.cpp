/*
 * Drives a small demo screen: it opens menus by id and writes the state of the displayed ones into
 * a text line. It keeps no menu state of its own and asks the MenuManager singleton afresh on each
 * call, doing nothing while there is none.
 */
#include "toolkit/menus/example/menu_example.h"

#include "platform/reflection/type_registry.h"
#include "platform/ui/text.h"
#include "toolkit/menus/menu_manager.h"

namespace VantoraTools::Menus::Example {

namespace {

const char* StateName(Menu::States state) {
  switch (state) {
    case Menu::States::NotInit:
      return "not initialised";
    case Menu::States::Hidden:
      return "hidden";
    case Menu::States::Hide:
      return "hiding";
    case Menu::States::Shown:
      return "shown";
    case Menu::States::Show:
      return "showing";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "?";
}

}  // namespace

void MenuExample::Open(std::string _id) {
  MenuManager* manager = MenuManager::Instance();
  if (!manager) return;
  if (Menu* menu = manager->GetMenu(_id)) menu->Show(nullptr, true);
}

// Runs in Start because the manager registers its menus in Awake, and Open can find only
// registered ones.
void MenuExample::Start() {
  if (!firstMenu.empty()) Open(firstMenu);
}

void MenuExample::ToggleInvisibleMode() {
  if (MenuManager* manager = MenuManager::Instance())
    manager->SetInvisibleMode(!manager->InvisibleMode());
}

// Rebuilds the whole line each time. With Main closing while Options opens it reads "Main hiding
// Options showing", followed by a second line while input is blocked.
void MenuExample::Update() {
  platform::Text* line = status.get();
  MenuManager* manager = MenuManager::Instance();
  if (!line || !manager) return;
  std::string text;
  for (Menu* menu : manager->DisplayedMenus()) {
    if (!text.empty()) text += "   ";
    text += menu->ID() + " " + StateName(menu->State());
  }
  if (manager->IsBlocked()) text += "\n<color=#FFC928>input blocked</color>";
  if (manager->InvisibleMode()) text += "\n<color=#9AD0FF>invisible mode</color>";
  line->text = text;
}

}  // namespace VantoraTools::Menus::Example

THRONG_REFLECT(VantoraTools::Menus::Example::MenuExample, "VantoraTools.Menus.Example.MenuExample",
               platform::Behaviour) {
  using VantoraTools::Menus::Example::MenuExample;
  type.Field("firstMenu", &MenuExample::firstMenu).Field("status", &MenuExample::status);
  type.Method("Open", &MenuExample::Open, {"_id"});
  type.Method("ToggleInvisibleMode", &MenuExample::ToggleInvisibleMode);
}
