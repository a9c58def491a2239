// The base of every event class of the event bus (see event_bus.h).
#pragma once

namespace VantoraTools::Core::DesignPatterns::Helpers {

class BaseEventBusAction {
 public:
  virtual ~BaseEventBusAction() = default;

 protected:
  BaseEventBusAction() = default;
};

}  // namespace VantoraTools::Core::DesignPatterns::Helpers
