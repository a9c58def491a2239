#include "toolkit/core/design_patterns/engine_run.h"

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"

namespace VantoraTools::Core::DesignPatterns::Helpers {

namespace {
struct Tracked {
  const platform::Engine* engine;
  std::weak_ptr<const void> token;
};
}  // namespace

std::shared_ptr<const void> CurrentEngineRun() {
  if (!platform::Engine::HasCurrent()) return nullptr;
  platform::Engine& engine = platform::Engine::Current();
  static std::vector<Tracked> tracked;
  // An engine that is gone has an expired token; a new engine at the same address gets a new one.
  tracked.erase(std::remove_if(tracked.begin(), tracked.end(),
                               [](const Tracked& t) { return t.token.expired(); }),
                tracked.end());
  for (const Tracked& t : tracked)
    if (t.engine == &engine) return t.token.lock();
  // The engine has no identity of its own; a listener owned by one of its events holds the token,
  // so the token dies with the engine.
  auto token = std::make_shared<int>(0);
  engine.focusChanged.Add([token](bool) {});
  tracked.push_back({&engine, token});
  return token;
}

}  // namespace VantoraTools::Core::DesignPatterns::Helpers
