// StateMachineUpdater: a relay of the frame's three calls (per frame, physics step, after update)
// to whoever listens, created at start-up and kept for the whole run (an auto-initialised
// singleton). Its events are plain engine events: add and remove listeners on the main thread.
#pragma once

#include "platform/base/event.h"
#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

namespace VantoraTools::Core::DesignPatterns::Helpers {

class StateMachineUpdater : public SingletonAutoInitialize<StateMachineUpdater> {
 public:
  platform::Event<> OnUpdate;
  platform::Event<> OnFixedUpdate;
  platform::Event<> OnLateUpdate;

 protected:
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
};

}  // namespace VantoraTools::Core::DesignPatterns::Helpers
