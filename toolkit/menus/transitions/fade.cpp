/*
 * Drives the alpha of the body's canvas group, either over time through Play or at once through
 * the two jump methods, with all three finding the group through the same helper.
 */
#include "toolkit/menus/transitions/fade.h"

#include "platform/presentation/animation_curve_codec.h"
#include "platform/ui/canvas_group.h"
#include "toolkit/menus/body.h"
#include "toolkit/menus/internal/load_checks.h"
#include "toolkit/menus/menu.h"

namespace VantoraTools::Menus::Transitions {

namespace {
// Null both when the menu has no body and when the body has no group, so callers need a single
// check.
platform::CanvasGroup* GroupOf(Menu& menu) {
  return menu.Body() ? menu.Body()->CanvasGroup() : nullptr;
}
}  // namespace

void Fade::Play(Menu& menu, std::function<void()> callback) {
  // callback feeds both arguments, and C++ leaves their evaluation order open, so moving it into
  // one could leave the other empty.
  Run(menu, Fading(GroupOf(menu), _duration, _fromAlpha, _toAlpha, _curve, callback), callback);
}

void Fade::SetToFrom(Menu& menu) {
  // Stopping comes first; a fade still running could otherwise overwrite the alpha on its next
  // step.
  Stop(menu);
  if (platform::CanvasGroup* group = GroupOf(menu)) group->alpha = _fromAlpha;
}

void Fade::SetToTo(Menu& menu) {
  Stop(menu);
  if (platform::CanvasGroup* group = GroupOf(menu)) group->alpha = _toAlpha;
}

}  // namespace VantoraTools::Menus::Transitions

THRONG_REFLECT(VantoraTools::Menus::Transitions::Fade, "VantoraTools.Menus.Transitions.Fade",
               VantoraTools::Menus::Transitions::Transition) {
  using VantoraTools::Menus::Transitions::Fade;
  using namespace VantoraTools::Menus::Internal;
  CreateAssetMenu(type, "VantoraTools/Menus/Transitions/Fade", "Fade");
  type.Field("_duration", &Fade::_duration);
  RefuseNegativeSeconds(type, &Fade::_duration);
  type.Field("_fromAlpha", &Fade::_fromAlpha)
      .Field("_toAlpha", &Fade::_toAlpha)
      .Field("_curve", &Fade::_curve);
}
