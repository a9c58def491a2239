/*
 * Runs a slide and a fade of the same body as one transition, so a single routine and a single
 * callback cover both. Play hands the body and the authored properties to that routine. The jump
 * methods stop it and write both channels at once through Put, ignoring delays, durations and
 * curves.
 */
#include "toolkit/menus/transitions/move_and_fade.h"

#include "platform/presentation/animation_curve_codec.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "toolkit/menus/body.h"
#include "toolkit/menus/internal/load_checks.h"
#include "toolkit/menus/menu.h"

namespace VantoraTools::Menus::Transitions {

namespace {
// Writes one end state. The position is in body-size units and is converted against the current
// rectangle, while alpha is written as given.
void Put(Menu& menu, glm::vec2 position, float alpha) {
  Body* body = menu.Body();
  if (!body) return;
  // The two channels are checked separately, so a body without a canvas group is still moved, and
  // one without a rectangle still gets its alpha.
  if (platform::RectTransform* rect = body->RectTransform())
    rect->SetAnchoredPosition(Transition::BodySizeToPosition(*rect, position));
  if (platform::CanvasGroup* group = body->CanvasGroup()) group->alpha = alpha;
}
}  // namespace

void MoveAndFade::Play(Menu& menu, std::function<void()> callback) {
  // The properties live inside this asset and are read while the routine runs, so the asset has to
  // outlive it.
  Run(menu, MoveAndFading(menu.Body(), _moveFadeProperties, callback, this), callback);
}

void MoveAndFade::SetToFrom(Menu& menu) {
  // Stop first, since a running step would write both channels again over the values put here.
  Stop(menu);
  Put(menu, _moveFadeProperties.FromPosition, _moveFadeProperties.FromAlpha);
}

void MoveAndFade::SetToTo(Menu& menu) {
  Stop(menu);
  Put(menu, _moveFadeProperties.ToPosition, _moveFadeProperties.ToAlpha);
}

}  // namespace VantoraTools::Menus::Transitions

// The registered name nests the struct under MoveAndFade, although in C++ it sits beside the class
// in the namespace.
THRONG_REFLECT(VantoraTools::Menus::Transitions::MoveFadeProperties,
               "VantoraTools.Menus.Transitions.MoveAndFade+MoveFadeProperties") {
  using VantoraTools::Menus::Transitions::MoveFadeProperties;
  using namespace VantoraTools::Menus::Internal;
  type.Field("FromAlpha", &MoveFadeProperties::FromAlpha)
      .Field("ToAlpha", &MoveFadeProperties::ToAlpha);
  // Both delays and both durations get the check because TotalDuration adds them: a delay of -0.25
  // with a duration of 0.25 would give that channel a length of 0.
  type.Field("FadeDelay", &MoveFadeProperties::FadeDelay);
  RefuseNegativeSeconds(type, &MoveFadeProperties::FadeDelay);
  type.Field("FadeDuration", &MoveFadeProperties::FadeDuration);
  RefuseNegativeSeconds(type, &MoveFadeProperties::FadeDuration);
  type.Field("FadeCurve", &MoveFadeProperties::FadeCurve);
  type.Field("MoveDelay", &MoveFadeProperties::MoveDelay);
  RefuseNegativeSeconds(type, &MoveFadeProperties::MoveDelay);
  type.Field("MoveDuration", &MoveFadeProperties::MoveDuration);
  RefuseNegativeSeconds(type, &MoveFadeProperties::MoveDuration);
  type.Field("MoveCurve", &MoveFadeProperties::MoveCurve)
      .Field("FromPosition", &MoveFadeProperties::FromPosition)
      .Field("ToPosition", &MoveFadeProperties::ToPosition);
}

THRONG_REFLECT(VantoraTools::Menus::Transitions::MoveAndFade,
               "VantoraTools.Menus.Transitions.MoveAndFade",
               VantoraTools::Menus::Transitions::Transition) {
  using VantoraTools::Menus::Transitions::MoveAndFade;
  VantoraTools::Menus::Internal::CreateAssetMenu(type, "VantoraTools/Menus/Transitions/MoveAndFade",
                                                 "Move&Fade");
  // One field carries the whole struct, whose own members are registered above.
  type.Field("_moveFadeProperties", &MoveAndFade::_moveFadeProperties);
}
