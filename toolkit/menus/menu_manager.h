// MenuManager: the single owner of the menus placed under it. At start-up it registers every Menu
// on its object and below (inactive ones too, in hierarchy order) under its ID, and makes the
// "Blocker": an inactive overlay canvas (sorting order 999999) with a transparent full-screen image
// that catches every press while any transition holds a block. It looks menus up, hides them in
// bulk, holds the default transitions, runs each menu's transition as a routine of its own (at most
// one per menu: a newer one stops the older, whose end step then never runs) and switches the
// invisible mode of the menus whose MenuVisibility asks for it.
//
// Singleton<MenuManager>: survives scene loads, a newer instance replaces an older one, never
// created on demand, and destroying it takes its whole object. It owns the blocker and the routine
// records; menus are borrowed (weak handles: a destroyed menu drops out of every list). Main
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "toolkit/core/design_patterns/singleton.h"
#include "toolkit/menus/menu.h"
#include "toolkit/menus/menu_list.h"

namespace VantoraTools::Menus {

namespace Transitions {
class Transition;
}
namespace Internal {
class BlockHold;
}

class MenuManager : public Core::DesignPatterns::Singleton<MenuManager> {
 public:
  MenuManager();
  ~MenuManager() override;

  // --- Registry ---
  const std::map<std::string, platform::Handle<Menu>>& Menus() const { return menusInDictionnary; }
  const std::vector<platform::Handle<Menu>>& MenusAsList() const { return menusInList; }
  // The menu registered under `name`; null with the error "Unable to find menu <name>!" when there
  // is none (or it was destroyed).
  Menu* GetMenu(const std::string& name) const;
  // The first registered menu that is a T; null (no log) when none is.
  template <class T>
  T* GetMenu() const {
    for (const auto& menu : menusInList)
      if (T* found = dynamic_cast<T*>(menu.get())) return found;
    return nullptr;
  }
  // Registers `menu` under its ID, puts its rectangle at anchored position (0, 0) and calls its
  // Initialize. An ID already registered to another live menu is refused with an error naming both
  // objects (the menu is neither registered nor initialised).
  void AddMenu(Menu& menu);
  // Forgets the menu; it is neither hidden nor is its transition stopped.
  void RemoveMenu(Menu& menu);

  // --- Computed lists, new each call, in registration order ---
  std::vector<Menu*> DisplayedMenus() const;       // Hide, Shown or Show
  std::vector<Menu*> ShownOrAlmostMenus() const;   // Shown or Show
  std::vector<Menu*> HiddenOrAlmostMenus() const;  // Hidden or Hide

  // --- Bulk hiding ---
  void HideAllMenusImmediately();
  // Hides every shown or showing menu with its transition; `callback` runs once, after the last of
  // those hides has ended (never when there was nothing to hide, or when one of them is cut short).
  void HideAllMenus(std::function<void()> callback = nullptr);

  // --- Default transitions (authored; assets live for the run) ---
  Transitions::Transition* TransitionIn() const { return transitionIn.get(); }
  Transitions::Transition* TransitionOut() const { return transitionOut.get(); }
  const Menus::MenuList& MenuList() const { return menuList; }

  // --- Input blocking: a counter of outstanding requests ---
  void Block();
  // Decrements the count; at or below 0 (or with `force`) the count is 0 and the blocker goes.
  void Unblock(bool force = false);
  bool IsBlocked() const { return block > 0; }
  int32_t BlockCount() const { return block; }
  // The blocker object, made at start-up; null before.
  platform::SceneObject* Blocker() const { return blocker.get(); }

  // --- Invisible mode ---
  bool InvisibleMode() const { return _invisibleMode; }
  // A change sets the invisible mode of every menu whose MenuVisibility lists it; setting the
  // current value touches nothing.
  void SetInvisibleMode(bool value);

  // --- Transition routines ---
  // Stops the menu's recorded routine, then starts `routine` on the manager (its first step runs
  // within the call) and records it for the menu.
  void PlayTransition(Menu& menu, platform::Routine routine);
  // Stops and forgets the menu's recorded routine, releasing the block it held; nothing when none.
  void StopTransition(Menu& menu);
  // Whether the menu's recorded routine is still running.
  bool IsTransitionRunning(const Menu& menu) const;

  // Authored.
  platform::Handle<Transitions::Transition> transitionIn;
  platform::Handle<Transitions::Transition> transitionOut;
  Menus::MenuList menuList;

 protected:
  bool isBlocked() const { return block > 0; }
  // Registration, the menus and the blocker.
  void Awake() override;
  // The engine stops this object's routines when it goes inactive: their blocks are released.
  void OnDisable() override;

 private:
  struct Transitioner {
    platform::RoutineHandle routine;
    std::weak_ptr<Internal::BlockHold> block;
  };
  std::vector<Menu*> InInvisibleModeMenus() const;
  std::vector<Menu*> MenusWhere(bool (Menu::*predicate)() const) const;
  void CreateBlocker();
  void ReleaseAllTransitions();

  std::map<std::string, platform::Handle<Menu>> menusInDictionnary;
  std::vector<platform::Handle<Menu>> menusInList;
  platform::Handle<platform::SceneObject> blocker;
  int32_t block = 0;
  bool _invisibleMode = false;
  // Keyed by the menu's instance id.
  std::unordered_map<uint64_t, Transitioner> _transitioners;
};

}  // namespace VantoraTools::Menus
