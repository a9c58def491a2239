/*
 * Keeps the registry of menus, runs their transitions as routines of its own and stops input with
 * an invisible blocker. Awake registers the menus beneath it, then builds the blocker. When a menu
 * shows or hides over a transition, PlayTransition replaces the routine that menu had and files
 * the new one, with its block, under the menu's instance ID. Blocks are counted, so overlapping
 * transitions keep the blocker up until the count is back to zero.
 */
#include "toolkit/menus/menu_manager.h"

#include <utility>

#include "platform/base/color.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/routine_runner.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/core/design_patterns/singleton_attribute.h"
#include "toolkit/menus/internal/block_hold.h"
#include "toolkit/menus/transitions/transition.h"

namespace VantoraTools::Menus {

namespace Internal {

// Does not call Block itself: the caller must have done so just before, or Release would take away
// a block that belongs to someone else.
BlockHold::BlockHold(MenuManager& manager) : manager_(&manager) {}

void BlockHold::Release() {
  if (released_) return;
  // Marked before the call, so a second Release from the other holder changes nothing and the
  // count drops once per hold.
  released_ = true;
  if (MenuManager* manager = manager_.get()) manager->Unblock();
}

}  // namespace Internal

namespace {

// "Parent/Child" from the scene root, for messages.
std::string PathOf(const platform::SceneObject& object) {
  std::string path = object.name();
  // Walks upwards and puts each parent in front: Options under Menus under Root gives
  // "Root/Menus/Options".
  for (const platform::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace

MenuManager::MenuManager() = default;
MenuManager::~MenuManager() = default;

void MenuManager::Awake() {
  // The base class goes first because it settles which manager stays; the test below depends on
  // its result.
  Singleton<MenuManager>::Awake();
  // A newer manager took over and this one is on its way out.
  if (destroyRequested() || gameObject().destroyRequested()) return;
  for (Menu* menu : gameObject().GetComponentsInChildren<Menu>(true)) AddMenu(*menu);
  CreateBlocker();
}

// The overlay canvas sorts above canvases with a lower order. Its image has alpha 0 yet is a
// raycast target, so it takes pointer input without being seen. It stays inactive until the first
// Block.
void MenuManager::CreateBlocker() {
  platform::SceneObject* made = platform::engine().CreateObject("Blocker", gameObject().scene());
  made->transform().SetParent(&transform(), false);
  made->AddComponent<platform::RectTransform>();
  auto* canvas = made->AddComponent<platform::Canvas>();
  canvas->renderMode = platform::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = 999999;
  made->AddComponent<platform::GraphicRaycaster>();
  auto* image = made->AddComponent<platform::Image>();
  image->color = platform::Color(0, 0, 0, 0);
  image->raycastTarget = true;
  made->SetActive(false);
  blocker = made;
}

void MenuManager::OnDisable() {
  ReleaseAllTransitions();
}

void MenuManager::ReleaseAllTransitions() {
  // The records are moved out first, so whatever a release sets off finds an empty map and cannot
  // disturb this loop.
  auto records = std::move(_transitioners);
  _transitioners.clear();
  for (auto& [key, record] : records) {
    // This can run during shutdown, when there may be no engine left to ask.
    if (platform::Engine::HasCurrent()) platform::engine().routines().Stop(record.routine);
    if (auto hold = record.block.lock()) hold->Release();
  }
}

Menu* MenuManager::GetMenu(const std::string& name) const {
  auto found = menusInDictionnary.find(name);
  // An entry whose menu has been destroyed counts as missing, just like an unknown name.
  if (found == menusInDictionnary.end() || !found->second) {
    platform::Log::Error("Unable to find menu " + name + "!");
    return nullptr;
  }
  return found->second.get();
}

void MenuManager::AddMenu(Menu& menu) {
  auto found = menusInDictionnary.find(menu.ID());
  if (found != menusInDictionnary.end() && found->second && found->second.get() != &menu) {
    platform::Log::Error("MenuManager: the menu id \"" + menu.ID() + "\" of " +
                         PathOf(menu.gameObject()) + " is already registered by " +
                         PathOf(found->second->gameObject()) +
                         "; menu ids (object names) must be unique, this menu is not registered");
    return;
  }
  // Adding the same menu twice does nothing, so Initialize is not run again. An entry left by a
  // destroyed menu gets past both tests and is overwritten.
  if (found != menusInDictionnary.end() && found->second.get() == &menu) return;
  menusInDictionnary[menu.ID()] = &menu;
  menusInList.emplace_back(&menu);
  if (auto* rect = menu.GetComponent<platform::RectTransform>())
    rect->SetAnchoredPosition(glm::vec2(0.0f));
  // Comes last, because a menu with showAtInit raises its hooks here and they can already find it
  // through GetMenu.
  menu.Initialize();
}

void MenuManager::RemoveMenu(Menu& menu) {
  auto found = menusInDictionnary.find(menu.ID());
  // The entry goes only if it is this very menu, so removing one that was refused for its name
  // leaves the registered owner in place.
  if (found != menusInDictionnary.end() && found->second.get() == &menu)
    menusInDictionnary.erase(found);
  std::erase_if(menusInList, [&menu](const platform::Handle<Menu>& m) { return m.get() == &menu; });
}

// Returns a fresh list in registration order, without destroyed menus. Callers can therefore
// change menu states while walking it.
std::vector<Menu*> MenuManager::MenusWhere(bool (Menu::*predicate)() const) const {
  std::vector<Menu*> out;
  for (const auto& handle : menusInList)
    if (Menu* menu = handle.get(); menu && (menu->*predicate)()) out.push_back(menu);
  return out;
}

std::vector<Menu*> MenuManager::DisplayedMenus() const {
  return MenusWhere(&Menu::IsDisplayed);
}
std::vector<Menu*> MenuManager::ShownOrAlmostMenus() const {
  return MenusWhere(&Menu::IsShownOrAlmost);
}
std::vector<Menu*> MenuManager::HiddenOrAlmostMenus() const {
  return MenusWhere(&Menu::IsHiddenOrAlmost);
}

// Has its own loop because InInvisibleList caches a component and is not const, so it does not fit
// the predicate type of MenusWhere.
std::vector<Menu*> MenuManager::InInvisibleModeMenus() const {
  std::vector<Menu*> out;
  for (const auto& handle : menusInList)
    if (Menu* menu = handle.get(); menu && menu->InInvisibleList()) out.push_back(menu);
  return out;
}

void MenuManager::HideAllMenusImmediately() {
  for (Menu* menu : ShownOrAlmostMenus()) menu->HideImmediately();
}

void MenuManager::HideAllMenus(std::function<void()> callback) {
  // Kept as handles, since hiding one menu runs hooks and callbacks that may destroy another.
  std::vector<platform::Handle<Menu>> menus;
  for (Menu* menu : ShownOrAlmostMenus()) menus.emplace_back(menu);
  // Set to the full number before the first Hide, because a menu without a transition completes
  // inside that call. With two menus it goes 2, 1, 0 and the callback runs at 0, not after the
  // first.
  auto countdown = std::make_shared<size_t>(menus.size());
  auto pending = std::make_shared<std::function<void()>>(std::move(callback));
  auto completed = [countdown, pending] {
    if (*countdown > 0) --*countdown;
    if (*countdown == 0 && *pending) {
      // The callback is taken out and cleared before it runs, so it cannot run twice.
      auto run = std::move(*pending);
      *pending = nullptr;
      run();
    }
  };
  for (const auto& handle : menus)
    if (Menu* menu = handle.get()) menu->Hide(completed, nullptr, true);
}

void MenuManager::Block() {
  ++block;
  if (platform::SceneObject* b = blocker.get()) b->SetActive(true);
}

// With two blocks held, the first call leaves 1 and the blocker stays; the second reaches 0 and
// removes it. With force, 2 drops to 0 at once, and a late release then gives -1, which is put
// back to 0 so that the next Block still counts as 1.
void MenuManager::Unblock(bool force) {
  --block;
  if (block < 1 || force) {
    block = 0;
    if (platform::SceneObject* b = blocker.get()) b->SetActive(false);
  }
}

void MenuManager::SetInvisibleMode(bool value) {
  // Setting the current value again is ignored, so the menus' alpha is not rewritten.
  if (value == _invisibleMode) return;
  _invisibleMode = value;
  for (Menu* menu : InInvisibleModeMenus()) menu->SetInvisibleMode(value);
}

void MenuManager::PlayTransition(Menu& menu, platform::Routine routine) {
  // A menu has one transition at a time: the old routine must stop before the new one starts, or
  // both would animate the same body.
  StopTransition(menu);
  Transitioner record;
  // Must be read during this call, because Show and Hide clear the field as soon as Play returns.
  record.block = menu.m_pendingBlock;
  record.routine = StartCoroutine(std::move(routine));
  if (!record.routine) {
    // Not started (this object is inactive): nothing will end the block it took.
    if (auto hold = record.block.lock()) hold->Release();
    return;
  }
  _transitioners[menu.GetInstanceID()] = record;
}

void MenuManager::StopTransition(Menu& menu) {
  auto found = _transitioners.find(menu.GetInstanceID());
  if (found == _transitioners.end()) return;
  // Copied, since erasing the entry invalidates the iterator. The entry goes before the routine is
  // stopped, so the map no longer lists it by then.
  Transitioner record = found->second;
  _transitioners.erase(found);
  StopCoroutine(record.routine);
  // The stopped routine never reaches its end step: the block it took goes with it.
  if (auto hold = record.block.lock()) hold->Release();
}

// A record can outlast its routine, so finding one is not enough and the runner is asked as well.
bool MenuManager::IsTransitionRunning(const Menu& menu) const {
  auto found = _transitioners.find(menu.GetInstanceID());
  return found != _transitioners.end() &&
         platform::engine().routines().IsRunning(found->second.routine);
}

}  // namespace VantoraTools::Menus

THRONG_REFLECT(VantoraTools::Menus::MenuList, "VantoraTools.Menus.MenuList") {}

THRONG_REFLECT(VantoraTools::Menus::MenuManager, "VantoraTools.Menus.MenuManager",
               platform::Behaviour) {
  using VantoraTools::Menus::MenuManager;
  using namespace VantoraTools::Core::DesignPatterns;
  // Replace goes with the test in Awake, where an older manager that has been displaced registers
  // nothing.
  SingletonAttribute(KeepAcrossScenesMode::Enable, MultipleInstanceMode::Replace,
                     AutoCreateMode::Disable, DestroyMode::SceneObject)
      .AnnotateType(type);
  type.Field("transitionIn", &MenuManager::transitionIn)
      .Field("transitionOut", &MenuManager::transitionOut)
      .Field("menuList", &MenuManager::menuList);
  type.Method("HideAllMenusImmediately", &MenuManager::HideAllMenusImmediately);
  type.Method("HideAllMenus", &MenuManager::HideAllMenus, {"callback"}, {nullptr});
  type.Method("Block", &MenuManager::Block);
  type.Method("Unblock", &MenuManager::Unblock, {"force"}, {false});
  // Writes go through SetInvisibleMode, so the listed menus change along with the flag.
  type.Property<bool>(
          "InvisibleMode", [](const MenuManager& m) { return m.InvisibleMode(); },
          [](MenuManager& m, bool v) { m.SetInvisibleMode(v); })
      .NotSerialised();
}
