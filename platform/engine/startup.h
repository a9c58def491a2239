// Start-up steps that layers above the engine register statically (for example the singleton
// scans that must run before the first scene loads). Front-ends run them once per engine, in
// ascending order, before loading the first scene.
#pragma once

#include <functional>
#include <string>

namespace platform {

class Engine;

struct StartupStep {
  std::string name;
  int order = 0;
  std::function<void(Engine&)> run;
};

// Returns true so it can initialise a static in the registering .cpp.
bool RegisterStartupStep(StartupStep step);
// Runs every registered step in ascending order (ties in registration order).
void RunStartupSteps(Engine& engine);

}  // namespace platform
