/*
 * Scales and fades the body together as one transition. Play starts a single routine that works
 * from the authored properties for both channels. The jump methods stop that routine and write one
 * end of both channels through Put, with no timing involved.
 */
#include "toolkit/menus/transitions/pop.h"

#include "platform/scene/scene_object.h"
#include "platform/presentation/animation_curve_codec.h"
#include "platform/ui/canvas_group.h"
#include "toolkit/menus/body.h"
#include "toolkit/menus/internal/load_checks.h"
#include "toolkit/menus/menu.h"

namespace VantoraTools::Menus::Transitions {

namespace {
// Scale goes on the body's own transform and so affects everything beneath it. It needs no check
// once the body exists, whereas the canvas group may be absent and is then skipped.
void Put(Menu& menu, glm::vec3 scale, float alpha) {
  Body* body = menu.Body();
  if (!body) return;
  body->transform().SetLocalScale(scale);
  if (platform::CanvasGroup* group = body->CanvasGroup()) group->alpha = alpha;
}
}  // namespace

void Pop::Play(Menu& menu, std::function<void()> callback) {
  // The routine reads _popProperties as it runs, so edits to the asset show in a pop already under
  // way. The total is the longer channel: a fade of 0.1 + 0.25 beside a scale of 0 + 0.25 lasts
  // 0.35 seconds.
  Run(menu, Poping(menu.Body(), _popProperties, callback, this), callback);
}

void Pop::SetToFrom(Menu& menu) {
  Stop(menu);
  // With the default properties this leaves the body at scale 0 and alpha 0, and SetToTo brings
  // both to 1.
  Put(menu, _popProperties.FromScale, _popProperties.FromAlpha);
}

void Pop::SetToTo(Menu& menu) {
  Stop(menu);
  Put(menu, _popProperties.ToScale, _popProperties.ToAlpha);
}

}  // namespace VantoraTools::Menus::Transitions

THRONG_REFLECT(VantoraTools::Menus::Transitions::PopProperties,
               "VantoraTools.Menus.Transitions.Pop+PopProperties") {
  using VantoraTools::Menus::Transitions::PopProperties;
  using namespace VantoraTools::Menus::Internal;
  type.Field("FromAlpha", &PopProperties::FromAlpha).Field("ToAlpha", &PopProperties::ToAlpha);
  // Each time value is registered and then checked on its own, so a new delay or duration needs
  // both lines. Curves, scales and alphas carry no such check.
  type.Field("FadeDelay", &PopProperties::FadeDelay);
  RefuseNegativeSeconds(type, &PopProperties::FadeDelay);
  type.Field("FadeDuration", &PopProperties::FadeDuration);
  RefuseNegativeSeconds(type, &PopProperties::FadeDuration);
  type.Field("FadeCurve", &PopProperties::FadeCurve);
  type.Field("ScaleDelay", &PopProperties::ScaleDelay);
  RefuseNegativeSeconds(type, &PopProperties::ScaleDelay);
  type.Field("ScaleDuration", &PopProperties::ScaleDuration);
  RefuseNegativeSeconds(type, &PopProperties::ScaleDuration);
  type.Field("ScaleCurve", &PopProperties::ScaleCurve)
      .Field("FromScale", &PopProperties::FromScale)
      .Field("ToScale", &PopProperties::ToScale);
}

THRONG_REFLECT(VantoraTools::Menus::Transitions::Pop, "VantoraTools.Menus.Transitions.Pop",
               VantoraTools::Menus::Transitions::Transition) {
  using VantoraTools::Menus::Transitions::Pop;
  VantoraTools::Menus::Internal::CreateAssetMenu(type, "VantoraTools/Menus/Transitions/Pop", "Pop");
  type.Field("_popProperties", &Pop::_popProperties);
}
