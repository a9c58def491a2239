/*
 * A transition without animated values: Play hands the base class's Waiting routine to the
 * manager, and setting either end state merely stops a wait in progress.
 */
#include "toolkit/menus/transitions/wait.h"

#include "toolkit/menus/internal/load_checks.h"
#include "toolkit/menus/menu.h"

namespace VantoraTools::Menus::Transitions {

// Waiting calls the callback when the time is up; Run needs it only for the case without a
// manager.
void Wait::Play(Menu& menu, std::function<void()> callback) {
  Run(menu, Waiting(duration, callback), callback);
}

void Wait::SetToFrom(Menu& menu) {
  Stop(menu);
}

void Wait::SetToTo(Menu& menu) {
  Stop(menu);
}

}  // namespace VantoraTools::Menus::Transitions

THRONG_REFLECT(VantoraTools::Menus::Transitions::Wait, "VantoraTools.Menus.Transitions.Wait",
               VantoraTools::Menus::Transitions::Transition) {
  using VantoraTools::Menus::Transitions::Wait;
  using namespace VantoraTools::Menus::Internal;
  CreateAssetMenu(type, "VantoraTools/Menus/Transitions/Wait", "Wait");
  type.Field("duration", &Wait::duration);
  RefuseNegativeSeconds(type, &Wait::duration);
}
