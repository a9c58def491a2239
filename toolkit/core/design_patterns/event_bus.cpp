/*
 * Keeps the one hub behind EventBus::Get, adds event objects to it and logs what a listener throws
 * during Invoke. Get searches the hub's map first and reaches Bind only on a miss.
 */
#include "toolkit/core/design_patterns/event_bus.h"

#include "platform/base/log.h"
#include "toolkit/core/design_patterns/type_names.h"

namespace VantoraTools::Core::DesignPatterns {

namespace Helpers {
void ReportListenerFailure(std::type_index eventClass, const char* what) {
  platform::Log::Exception("[EventBus] A listener of " + FullTypeName(eventClass) +
                           " failed: " + what + "; the listeners after it were not called");
}
}  // namespace Helpers

// The hub's destructor never runs, so other statics destroyed at exit can still reach it.
EventBus::EventBusHub& EventBus::eventBusHub() {
  // Made on first use, never replaced, kept to the end of the program.
  static EventBusHub* hub = new EventBusHub();
  return *hub;
}

Helpers::BaseEventBusAction* EventBus::EventBusHub::Bind(std::type_index eventBusActionType,
                                                         Factory make) {
  auto found = eventBusActions.find(eventBusActionType);
  if (found != eventBusActions.end()) {
    platform::Log::Error("EventBusAction already registered for type " +
                         Helpers::FullTypeName(eventBusActionType));
    return found->second.get();
  }
  // make runs only after the lookup misses, so a duplicate builds no second object. Later
  // rehashing leaves the returned pointer valid.
  return eventBusActions.emplace(eventBusActionType, make()).first->second.get();
}

}  // namespace VantoraTools::Core::DesignPatterns
