/*
 * Turns the three frame callbacks of one auto-created behaviour into events, so listeners can
 * follow the engine's loop without being components themselves. Each callback fires only its own
 * event.
 */
#include "toolkit/core/design_patterns/state_machine_updater.h"

#include "platform/reflection/type_registry.h"
#include "toolkit/core/build_settings/attributes.h"

namespace VantoraTools::Core::DesignPatterns::Helpers {

void StateMachineUpdater::Update() {
  OnUpdate.Invoke();
}
void StateMachineUpdater::FixedUpdate() {
  OnFixedUpdate.Invoke();
}
void StateMachineUpdater::LateUpdate() {
  OnLateUpdate.Invoke();
}

}  // namespace VantoraTools::Core::DesignPatterns::Helpers

THRONG_REFLECT(VantoraTools::Core::DesignPatterns::Helpers::StateMachineUpdater,
               "VantoraTools.Core.DesignPatterns.Helpers.StateMachineUpdater",
               VantoraTools::Core::DesignPatterns::SingletonAutoInitialize<>) {
  // The same value as ExecutionOrder() in the base template; change both together.
  VantoraTools::Core::Attributes::ScriptExecutionOrderAttribute(-1100).AnnotateType(type);
}
