// Menu: one screen of the menu system, a behaviour on a UI root (its object carries a Canvas, a
// CanvasScaler and a GraphicRaycaster) that the MenuManager registers at start-up under its ID,
// the object's name. A small state machine (NotInit, Hidden, Hide, Shown, Show) shows and hides
// it at once or through a transition, raising start and end hooks around each change; the
// manager's invisible mode can make it transparent without changing its state.
//
// Game screens derive from Menu and override Initialize and the four hooks. Order of calls:
//   ShowImmediately: Shown and active, OnShowStart, OnShowStartEvent, callback, OnShowEnd,
//                    OnShowEndEvent.
//   HideImmediately: Hidden and inactive, OnHideStart, OnHideStartEvent, OnHideEnd,
//                    OnHideEndEvent, callback.
//   Show (with a transition): Show, OnShowStart(+Event), active, Block; when the transition ends:
//                    Shown, Unblock, callback, OnShowEnd(+Event).
//   Hide (with a transition): Hide, OnHideStart(+Event), Block; when it ends: Hidden, inactive,
//                    the transition's start values put back (SetToFrom), Unblock,
//                    OnHideEnd(+Event), callback.
// The transition is the argument, else the menu's own, else the manager's default; with none,
// Show and Hide are ShowImmediately and HideImmediately. A transition cut short by a newer one
// (or stopped by the manager) never runs its end step, but its block is released.
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/authored_event.h"

namespace platform {
class CanvasGroup;
}

namespace VantoraTools::Menus {

class Body;
class MenuManager;
class MenuVisibility;
namespace Transitions {
class Transition;
}
namespace Internal {
class BlockHold;
}

class Menu : public platform::Behaviour {
 public:
  enum class States : int32_t { NotInit = 0, Hidden = 1, Hide = 2, Shown = 3, Show = 4 };

  Menu();
  ~Menu() override;

  // --- State ---
  // The registry key: the scene object's name.
  const std::string& ID() const;
  States State() const { return state; }
  bool IsDisplayed() const {
    return state == States::Hide || state == States::Shown || state == States::Show;
  }
  bool IsShownOrAlmost() const { return state == States::Shown || state == States::Show; }
  bool IsHiddenOrAlmost() const { return state == States::Hidden || state == States::Hide; }
  Menus::Body* Body() const { return body.get(); }
  // The MenuVisibility's flag; false for a menu without one.
  bool InInvisibleList();

  // --- Showing and hiding ---
  // Called by the manager's AddMenu: shown at once when showAtInit, else Hidden and deactivated
  // without hooks.
  virtual void Initialize();
  void ShowImmediately(std::function<void()> callback = nullptr, bool closeShownMenus = false);
  // `transition` borrows an asset for the call (assets live for the run).
  void Show(std::function<void()> callback = nullptr, bool closeShownMenus = false,
            Transitions::Transition* transition = nullptr, bool autoBlock = true);
  void HideImmediately(std::function<void()> callback = nullptr);
  void Hide(std::function<void()> callback = nullptr, Transitions::Transition* transition = nullptr,
            bool autoBlock = true);

  // --- Invisible mode ---
  // Sets the flag and, when overrideCanvasGroup is set, its alpha (0 when invisible, 1 otherwise);
  // state, activation and input stay as they are.
  bool InvisibleMode() const { return invisibleMode; }
  void SetInvisibleMode(bool value);

  // --- Fields ---
  States state = States::NotInit;
  // Authored.
  platform::Handle<Transitions::Transition> transitionIn;
  platform::Handle<Transitions::Transition> transitionOut;
  bool showAtInit = false;
  platform::Handle<Menus::Body> body;
  platform::Handle<platform::CanvasGroup> overrideCanvasGroup;
  bool invisibleMode = false;
  platform::AuthoredEvent<> OnShowStartEvent;
  platform::AuthoredEvent<> OnShowEndEvent;
  platform::AuthoredEvent<> OnHideStartEvent;
  platform::AuthoredEvent<> OnHideEndEvent;

 protected:
  virtual void OnShowStart() {}
  virtual void OnShowEnd() {}
  virtual void OnHideStart() {}
  virtual void OnHideEnd() {}
  // The MenuVisibility on this object, found on first use and kept; null when there is none.
  MenuVisibility* GetMenuVisibility();

 private:
  friend class MenuManager;
  void RaiseShowStart();
  void RaiseShowEnd();
  void RaiseHideStart();
  void RaiseHideEnd();

  platform::Handle<MenuVisibility> _menuVisibility;
  // The block taken for the transition being handed to the manager; the manager records it with
  // the transition's routine so that stopping the routine releases it.
  std::shared_ptr<Internal::BlockHold> m_pendingBlock;
};

}  // namespace VantoraTools::Menus
