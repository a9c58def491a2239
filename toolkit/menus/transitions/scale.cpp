/*
 * Animates only the local scale of the body's object, over time through Play or at once through
 * the jump methods; alpha and position are left alone.
 */
#include "toolkit/menus/transitions/scale.h"

#include "platform/scene/scene_object.h"
#include "platform/presentation/animation_curve_codec.h"
#include "toolkit/menus/body.h"
#include "toolkit/menus/internal/load_checks.h"
#include "toolkit/menus/menu.h"

namespace VantoraTools::Menus::Transitions {

namespace {
// Gives the object rather than the Body component, and null when the menu has no body, so the jump
// methods then change no scale.
platform::SceneObject* TargetOf(Menu& menu) {
  return menu.Body() ? &menu.Body()->gameObject() : nullptr;
}
}  // namespace

void Scale::Play(Menu& menu, std::function<void()> callback) {
  Run(menu, Scaling(TargetOf(menu), _duration, _from, _to, _curve, callback), callback);
}

void Scale::SetToFrom(Menu& menu) {
  // A scaling still in progress has to end first, or its next step could replace the value set
  // below.
  Stop(menu);
  if (platform::SceneObject* target = TargetOf(menu)) target->transform().SetLocalScale(_from);
}

void Scale::SetToTo(Menu& menu) {
  Stop(menu);
  if (platform::SceneObject* target = TargetOf(menu)) target->transform().SetLocalScale(_to);
}

}  // namespace VantoraTools::Menus::Transitions

THRONG_REFLECT(VantoraTools::Menus::Transitions::Scale, "VantoraTools.Menus.Transitions.Scale",
               VantoraTools::Menus::Transitions::Transition) {
  using VantoraTools::Menus::Transitions::Scale;
  using namespace VantoraTools::Menus::Internal;
  CreateAssetMenu(type, "VantoraTools/Menus/Transitions/Scale", "Scale");
  type.Field("_duration", &Scale::_duration);
  RefuseNegativeSeconds(type, &Scale::_duration);
  // Both ends default to (0, 0, 0), so a new asset needs _to authored for the body to be visible
  // at the end.
  type.Field("_curve", &Scale::_curve).Field("_from", &Scale::_from).Field("_to", &Scale::_to);
}
