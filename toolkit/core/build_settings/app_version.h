// AppVersion: notices a change of the application's version since the last run. Created before
// the first scene (an auto-initialised singleton); its creation step compares the stored setting
// "AppVersion" ("0.0.0" when none is stored, so a first run counts as an update) with the
// application's version text from the build, calls the registered callbacks when they differ and
// stores the current version.
//
// The shared state below belongs to the current engine run: a new engine (every test makes one)
// starts again from "not initialised".
#pragma once

#include <functional>
#include <string>

#include "toolkit/core/design_patterns/singleton_auto_initialize.h"

namespace VantoraTools::Core::Helpers {

class AppVersion : public DesignPatterns::SingletonAutoInitialize<AppVersion> {
 public:
  using WhenUpdatedCallback =
      std::function<void(const std::string& previousVersion, const std::string& currentVersion)>;

  // Before the creation step: kept and called by it if the version changed. After it: called at
  // once when the version changed, and otherwise dropped.
  static void WhenUpdated(WhenUpdatedCallback _whenUpdated);

  static bool hasBeenUpdated();
  static const std::string& previousVersion();
  static const std::string& currentVersion();
  static bool isInitialized();

  // The stored setting that keeps the version of the last run.
  static constexpr const char* kSettingKey = "AppVersion";

 protected:
  void Awake() override;
};

}  // namespace VantoraTools::Core::Helpers
