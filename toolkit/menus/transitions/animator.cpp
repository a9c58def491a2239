/*
 * Hands a menu's animation to its own controller and only times how long the transition counts as
 * running. Play sets the chosen parameter at once, then starts a wait that knows nothing of the
 * controller's progress. The two jump methods end that wait but leave the controller as it is.
 */
#include "toolkit/menus/transitions/animator.h"

#include "platform/presentation/animator.h"
#include "platform/scene/scene_object.h"
#include "toolkit/menus/internal/load_checks.h"
#include "toolkit/menus/menu.h"

namespace VantoraTools::Menus::Transitions {

void Animator::Play(Menu& menu, std::function<void()> callback) {
  // The platform:: prefix is needed: inside this namespace a plain Animator names this transition
  // class.
  if (auto* controller = menu.gameObject().GetComponentInChildren<platform::Animator>()) {
    // Only the value that matches parameterType is used; the other authored values are ignored.
    switch (parameterType) {
      case ParameterTypes::Float:
        controller->SetFloat(parameterName, parameterValueFloat);
        break;
      case ParameterTypes::Int:
        controller->SetInteger(parameterName, parameterValueInt);
        break;
      case ParameterTypes::Bool:
        controller->SetBool(parameterName, parameterValueBool);
        break;
      case ParameterTypes::Trigger:
        controller->SetTrigger(parameterName);
        break;
    }
  }
  // With duration 0.25 the wait ends after a quarter of a second, even if the controller's clip
  // lasts a full second.
  Run(menu, Waiting(duration, callback), callback);
}

// No end pose is applied, because the poses belong to the controller.
void Animator::SetToFrom(Menu& menu) {
  Stop(menu);
}

void Animator::SetToTo(Menu& menu) {
  Stop(menu);
}

}  // namespace VantoraTools::Menus::Transitions

// Names are listed in the order of the enum's values, 0 to 3, so a new type has to keep both in
// step.
THRONG_REFLECT_ENUM(VantoraTools::Menus::Transitions::Animator::ParameterTypes,
                    "VantoraTools.Menus.Transitions.Animator+ParameterTypes", "Float", "Int",
                    "Bool", "Trigger");
THRONG_REFLECT(VantoraTools::Menus::Transitions::Animator,
               "VantoraTools.Menus.Transitions.Animator",
               VantoraTools::Menus::Transitions::Transition) {
  using VantoraTools::Menus::Transitions::Animator;
  using namespace VantoraTools::Menus::Internal;
  CreateAssetMenu(type, "VantoraTools/Menus/Transitions/Animator", "Animator");
  type.Field("duration", &Animator::duration);
  RefuseNegativeSeconds(type, &Animator::duration);
  type.Field("parameterType", &Animator::parameterType)
      .Field("parameterName", &Animator::parameterName)
      .Field("parameterValueFloat", &Animator::parameterValueFloat)
      .Field("parameterValueInt", &Animator::parameterValueInt)
      .Field("parameterValueBool", &Animator::parameterValueBool);
}
