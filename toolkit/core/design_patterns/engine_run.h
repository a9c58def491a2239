// State that belongs to one engine's life. A few statics of the toolkit (a singleton's quit flag,
// the version watcher's findings, the start-up scans' "done" marks) must not outlive the engine
// they were set under: a later engine in the same process (every test makes its own) starts from
// fresh values.
#pragma once

#include <memory>

namespace VantoraTools::Core::DesignPatterns::Helpers {

// A token that lives exactly as long as the current engine; null when no engine exists.
std::shared_ptr<const void> CurrentEngineRun();

// A value of type S per engine run. Get() hands out the current run's value, value-initialised
// the first time a new run asks. Without an engine, Get() keeps the value it has, and the first
// engine run that asks next adopts it (so a value set before any engine exists is not lost).
template <class S>
class RunScoped {
 public:
  S& Get() {
    std::shared_ptr<const void> run = CurrentEngineRun();
    if (run && run != run_.lock()) {
      if (bound_) value_ = S{};
      run_ = run;
      bound_ = true;
    }
    return value_;
  }

 private:
  std::weak_ptr<const void> run_;
  bool bound_ = false;
  S value_{};
};

}  // namespace VantoraTools::Core::DesignPatterns::Helpers
