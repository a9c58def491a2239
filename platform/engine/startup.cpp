/*
 * Keeps start-up steps in one process-wide list and runs them sorted against an engine; the list
 * is not emptied, so each further engine gets them too.
 */
#include "platform/engine/startup.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
// Created on first call, so static initialisers in other files can register whatever order they
// run in.
std::vector<StartupStep>& Steps() {
  static std::vector<StartupStep> steps;
  return steps;
}
}  // namespace

bool RegisterStartupStep(StartupStep step) {
  Steps().push_back(std::move(step));
  return true;
}

void RunStartupSteps(Engine& engine) {
  std::vector<StartupStep> steps = Steps();
  std::stable_sort(steps.begin(), steps.end(),
                   [](const StartupStep& a, const StartupStep& b) { return a.order < b.order; });
  for (auto& s : steps) s.run(engine);
}

}  // namespace platform
