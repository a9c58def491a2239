// One outstanding Block() taken for a menu's transition, released at most once: by the
// transition's end step, or by the manager when it stops the transition before its end (so an
// interrupted transition never leaves the UI blocked). Shared by the end step and the manager's
// record of the routine.
#pragma once

#include "platform/scene/object.h"

namespace VantoraTools::Menus {
class MenuManager;
}

namespace VantoraTools::Menus::Internal {

class BlockHold {
 public:
  explicit BlockHold(MenuManager& manager);
  // The manager's Unblock(), the first time only.
  void Release();
  bool released() const { return released_; }

 private:
  platform::Handle<MenuManager> manager_;
  bool released_ = false;
};

}  // namespace VantoraTools::Menus::Internal
