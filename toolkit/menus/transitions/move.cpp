/*
 * Slides the body's rectangle between two authored positions, over time through Play or at once
 * through the jump methods, which convert body-size units to an anchored position themselves.
 */
#include "toolkit/menus/transitions/move.h"

#include "platform/presentation/animation_curve_codec.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/menus/body.h"
#include "toolkit/menus/internal/load_checks.h"
#include "toolkit/menus/menu.h"

namespace VantoraTools::Menus::Transitions {

namespace {
// Null when the menu has no body or the body yields no rectangle; the jump methods then only stop
// the transition.
platform::RectTransform* RectOf(Menu& menu) {
  return menu.Body() ? menu.Body()->RectTransform() : nullptr;
}
}  // namespace

void Move::Play(Menu& menu, std::function<void()> callback) {
  Run(menu, Moving(RectOf(menu), _duration, _from, _to, _curve, callback), callback);
}

void Move::SetToFrom(Menu& menu) {
  // Stop before placing the body, or a move in progress could shift it again on its next step.
  Stop(menu);
  if (platform::RectTransform* rect = RectOf(menu))
    rect->SetAnchoredPosition(BodySizeToPosition(*rect, _from));
}

void Move::SetToTo(Menu& menu) {
  Stop(menu);
  // The conversion is done once, from the rectangle as it is now; a later resize does not update
  // the stored position.
  if (platform::RectTransform* rect = RectOf(menu))
    rect->SetAnchoredPosition(BodySizeToPosition(*rect, _to));
}

}  // namespace VantoraTools::Menus::Transitions

THRONG_REFLECT(VantoraTools::Menus::Transitions::Move, "VantoraTools.Menus.Transitions.Move",
               VantoraTools::Menus::Transitions::Transition) {
  using VantoraTools::Menus::Transitions::Move;
  using namespace VantoraTools::Menus::Internal;
  CreateAssetMenu(type, "VantoraTools/Menus/Transitions/Move", "Move");
  type.Field("_duration", &Move::_duration);
  RefuseNegativeSeconds(type, &Move::_duration);
  type.Field("_curve", &Move::_curve).Field("_from", &Move::_from).Field("_to", &Move::_to);
}
