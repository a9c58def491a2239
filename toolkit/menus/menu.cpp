/*
 * Drives one screen through its states, either at once or over a transition. Show and Hide first
 * settle the calls that need no transition, then choose one, take a block on the manager and give
 * Play an end step that completes the state change later. The end step holds the block, and
 * m_pendingBlock offers it to the manager while Play runs. The registration at the end also
 * refuses content in which two menus under one manager share a name.
 */
#include "toolkit/menus/menu.h"

#include <utility>

#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_group.h"
#include "toolkit/menus/body.h"
#include "toolkit/menus/internal/block_hold.h"
#include "toolkit/menus/internal/load_checks.h"
#include "toolkit/menus/menu_manager.h"
#include "toolkit/menus/menu_visibility.h"
#include "toolkit/menus/transitions/transition.h"

namespace VantoraTools::Menus {

namespace {

// A transition that is set and whose asset still exists.
Transitions::Transition* Present(const platform::Handle<Transitions::Transition>& transition) {
  return transition.get();
}

}  // namespace

Menu::Menu() = default;
Menu::~Menu() = default;

const std::string& Menu::ID() const {
  return gameObject().name();
}

// The handle stays null until a component is found, so a menu without one is searched again on
// each call and a component added later is still picked up.
MenuVisibility* Menu::GetMenuVisibility() {
  if (!_menuVisibility) _menuVisibility = GetComponent<MenuVisibility>();
  return _menuVisibility.get();
}

bool Menu::InInvisibleList() {
  MenuVisibility* visibility = GetMenuVisibility();
  return visibility && visibility->InInvisibleList;
}

void Menu::SetInvisibleMode(bool value) {
  invisibleMode = value;
  // Leaving the mode sets the alpha to 1, not to whatever it was before.
  if (platform::CanvasGroup* group = overrideCanvasGroup.get()) group->alpha = value ? 0.0f : 1.0f;
}

// In each of the four Raise methods the virtual hook runs before the event, so a derived screen
// has done its own work by the time the authored listeners are called.
void Menu::RaiseShowStart() {
  OnShowStart();
  OnShowStartEvent.Invoke();
}
void Menu::RaiseShowEnd() {
  OnShowEnd();
  OnShowEndEvent.Invoke();
}
void Menu::RaiseHideStart() {
  OnHideStart();
  OnHideStartEvent.Invoke();
}
void Menu::RaiseHideEnd() {
  OnHideEnd();
  OnHideEndEvent.Invoke();
}

void Menu::Initialize() {
  if (showAtInit) {
    ShowImmediately();
    return;
  }
  state = States::Hidden;
  gameObject().SetActive(false);
}

void Menu::ShowImmediately(std::function<void()> callback, bool closeShownMenus) {
  // Must come before the state changes: HideAllMenusImmediately takes every menu that is Shown or
  // Show, and would otherwise hide this one too.
  if (closeShownMenus)
    if (MenuManager* manager = MenuManager::Instance()) manager->HideAllMenusImmediately();
  // State and activation are set before the hooks, so hooks and callback already see the menu as
  // shown.
  state = States::Shown;
  gameObject().SetActive(true);
  RaiseShowStart();
  if (callback) callback();
  RaiseShowEnd();
}

void Menu::HideImmediately(std::function<void()> callback) {
  state = States::Hidden;
  gameObject().SetActive(false);
  RaiseHideStart();
  RaiseHideEnd();
  if (callback) callback();
}

void Menu::Show(std::function<void()> callback, bool closeShownMenus,
                Transitions::Transition* transition, bool autoBlock) {
  MenuManager* manager = MenuManager::Instance();
  // Runs before the state tests below, because hiding the others can also change this menu's own
  // state.
  if (closeShownMenus && manager) manager->HideAllMenus();
  // A show already under way carries on, and the callback of this second call is not run.
  if (state == States::Show) return;
  if (state == States::Shown) {
    if (callback) callback();
    return;
  }
  // The first one present wins: the argument, then the menu's own asset, then the manager's
  // default. A menu asset that no longer exists counts as not set.
  Transitions::Transition* chosen = transition              ? transition
                                    : Present(transitionIn) ? Present(transitionIn)
                                    : manager               ? manager->TransitionIn()
                                                            : nullptr;
  if (!chosen) {
    // Passes false because the shown menus have already been told to hide above.
    ShowImmediately(std::move(callback), false);
    return;
  }

  state = States::Show;
  RaiseShowStart();
  // The object may have been deactivated by an earlier hide, so it is activated before the
  // transition plays on it.
  gameObject().SetActive(true);
  std::shared_ptr<Internal::BlockHold> hold;
  if (autoBlock && manager) {
    manager->Block();
    hold = std::make_shared<Internal::BlockHold>(*manager);
  }
  // PlayTransition reads this field during Play, so it must be set before the call and is cleared
  // straight after. From then on the end step keeps the hold alive.
  m_pendingBlock = hold;
  // The end step runs later, when the menu may be gone, so it goes through a handle. The block is
  // released even then, while callback and hooks are skipped.
  platform::Handle<Menu> self(this);
  chosen->Play(*this, [self, hold, callback = std::move(callback)] {
    Menu* menu = self.get();
    // The state changes first, so that the callback and OnShowEnd see Shown and may call Hide at
    // once.
    if (menu) menu->state = States::Shown;
    if (hold) hold->Release();
    if (!menu) return;
    if (callback) callback();
    menu->RaiseShowEnd();
  });
  m_pendingBlock.reset();
}

void Menu::Hide(std::function<void()> callback, Transitions::Transition* transition,
                bool autoBlock) {
  if (state == States::Hide) return;
  // Already hidden counts as success: the callback runs at once, without hooks or a block.
  if (state == States::Hidden) {
    if (callback) callback();
    return;
  }
  MenuManager* manager = MenuManager::Instance();
  Transitions::Transition* chosen = transition               ? transition
                                    : Present(transitionOut) ? Present(transitionOut)
                                    : manager                ? manager->TransitionOut()
                                                             : nullptr;
  if (!chosen) {
    HideImmediately(std::move(callback));
    return;
  }

  state = States::Hide;
  RaiseHideStart();
  std::shared_ptr<Internal::BlockHold> hold;
  if (autoBlock && manager) {
    manager->Block();
    hold = std::make_shared<Internal::BlockHold>(*manager);
  }
  m_pendingBlock = hold;
  platform::Handle<Menu> self(this);
  // The asset is needed again at the end step, so it too is held by a handle and checked there.
  platform::Handle<Transitions::Transition> used(chosen);
  chosen->Play(*this, [self, used, hold, callback = std::move(callback)] {
    Menu* menu = self.get();
    if (!menu) {
      if (hold) hold->Release();
      return;
    }
    // The object is deactivated before SetToFrom puts the start look back, so the jump to those
    // values is not seen. Input is released only after that, and the callback comes last, when the
    // menu is fully at rest.
    menu->state = States::Hidden;
    menu->gameObject().SetActive(false);
    // A hidden menu rests in its hide transition's start look.
    if (Transitions::Transition* t = used.get()) t->SetToFrom(*menu);
    if (hold) hold->Release();
    menu->RaiseHideEnd();
    if (callback) callback();
  });
  m_pendingBlock.reset();
}

}  // namespace VantoraTools::Menus

namespace {

// Menu ids are the object names and must be unique under one manager: a scene or copy whose
// manager would hold two menus of one name is refused while its fields are read, naming the file
// and the menu. (Menus built in code are checked by AddMenu instead.)
void RefuseDuplicateId(const VantoraTools::Menus::Menu& menu,
                       const platform::LoadContext& context) {
  using VantoraTools::Menus::Menu;
  using VantoraTools::Menus::MenuManager;
  const MenuManager* manager = menu.gameObject().GetComponentInParent<MenuManager>(true);
  if (!manager) return;
  for (const Menu* other : manager->gameObject().GetComponentsInChildren<Menu>(true)) {
    if (other == &menu || other->gameObject().name() != menu.gameObject().name()) continue;
    // A second Menu component on the same object shares its name by nature and is not taken for a
    // duplicate.
    if (&other->gameObject() == &menu.gameObject()) continue;
    context.Fail("the menu id \"" + menu.ID() +
                 "\" (the object's name) is already the name of another menu under the "
                 "MenuManager on \"" +
                 manager->gameObject().name() + "\"; menu ids must be unique");
  }
}

}  // namespace

// The names stand in the order of the enum values, 0 to 4, so Shown is 3; keep both in step.
THRONG_REFLECT_ENUM(VantoraTools::Menus::Menu::States, "VantoraTools.Menus.Menu+States", "NotInit",
                    "Hidden", "Hide", "Shown", "Show");
THRONG_REFLECT(VantoraTools::Menus::Menu, "VantoraTools.Menus.Menu", platform::Behaviour) {
  using VantoraTools::Menus::Menu;
  using VantoraTools::Menus::Internal::CheckAfterRead;
  // Not serialised, so a loaded menu starts as NotInit until Initialize gives it a state.
  type.Field("state", &Menu::state).NotSerialised();
  type.Field("transitionIn", &Menu::transitionIn);
  // CheckAfterRead wraps the field registered last, so each call must directly follow its Field.
  // Repeating it lets the check run for whichever of these fields the content sets.
  CheckAfterRead(type, RefuseDuplicateId);
  type.Field("transitionOut", &Menu::transitionOut);
  CheckAfterRead(type, RefuseDuplicateId);
  type.Field("showAtInit", &Menu::showAtInit);
  CheckAfterRead(type, RefuseDuplicateId);
  type.Field("body", &Menu::body);
  CheckAfterRead(type, RefuseDuplicateId);
  type.Field("overrideCanvasGroup", &Menu::overrideCanvasGroup);
  CheckAfterRead(type, RefuseDuplicateId);
  type.Field("invisibleMode", &Menu::invisibleMode).NotSerialised();
  type.Field("OnShowStartEvent", &Menu::OnShowStartEvent)
      .Field("OnShowEndEvent", &Menu::OnShowEndEvent)
      .Field("OnHideStartEvent", &Menu::OnHideStartEvent)
      .Field("OnHideEndEvent", &Menu::OnHideEndEvent);
  // The default arguments of these methods repeat those in the class declaration; change both
  // together.
  type.Method("ShowImmediately", &Menu::ShowImmediately, {"callback", "closeShownMenus"},
              {nullptr, false});
  type.Method("Show", &Menu::Show, {"callback", "closeShownMenus", "transition", "autoBlock"},
              {nullptr, false, nullptr, true});
  type.Method("HideImmediately", &Menu::HideImmediately, {"callback"}, {nullptr});
  type.Method("Hide", &Menu::Hide, {"callback", "transition", "autoBlock"},
              {nullptr, nullptr, true});
  type.Method("Initialize", &Menu::Initialize);
}
