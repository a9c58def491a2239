/*
 * Detects that the build's version differs from the one stored in the settings and tells the
 * registered callbacks. Awake does the comparison once, runs the queued callbacks, then stores the
 * current version. The isInitialized flag decides whether WhenUpdated queues a callback or answers
 * at once.
 */
#include "toolkit/core/build_settings/app_version.h"

#include <vector>

#include "build_info.h"
#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "platform/services/stored_settings.h"
#include "toolkit/core/build_settings/attributes.h"
#include "toolkit/core/design_patterns/engine_run.h"

namespace VantoraTools::Core::Helpers {

namespace {
struct VersionState {
  bool hasBeenUpdated = false;
  std::string previousVersion;
  std::string currentVersion;
  bool isInitialized = false;
  std::vector<AppVersion::WhenUpdatedCallback> whenUpdated;
};
DesignPatterns::Helpers::RunScoped<VersionState> g_state;
}  // namespace

// Once initialized, a callback is either called within this call or dropped if the version did not
// change.
void AppVersion::WhenUpdated(WhenUpdatedCallback _whenUpdated) {
  if (!_whenUpdated) return;
  VersionState& s = g_state.Get();
  if (!s.isInitialized) {
    s.whenUpdated.push_back(std::move(_whenUpdated));
    return;
  }
  if (s.hasBeenUpdated) _whenUpdated(s.previousVersion, s.currentVersion);
}

// Before Awake has run, this is false and both version strings are empty.
bool AppVersion::hasBeenUpdated() {
  return g_state.Get().hasBeenUpdated;
}
const std::string& AppVersion::previousVersion() {
  return g_state.Get().previousVersion;
}
const std::string& AppVersion::currentVersion() {
  return g_state.Get().currentVersion;
}
bool AppVersion::isInitialized() {
  return g_state.Get().isInitialized;
}

void AppVersion::Awake() {
  SingletonAutoInitialize<AppVersion>::Awake();
  VersionState& s = g_state.Get();
  // The comparison is made once per run; a second instance only takes over the registration.
  if (s.isInitialized) return;
  platform::StoredSettings& settings = platform::engine().settings();
  // With nothing stored the previous version reads "0.0.0", so a first run normally counts as an
  // update. The test is plain inequality, so going back to an older version counts too.
  s.previousVersion = settings.GetString(kSettingKey, "0.0.0");
  s.currentVersion = platform::build_info::kVersion;
  s.hasBeenUpdated = s.previousVersion != s.currentVersion;
  if (s.hasBeenUpdated) {
    // By index: a callback may register another one, which is then called too.
    for (size_t i = 0; i < s.whenUpdated.size(); ++i) {
      // Copied because a registration made during the call can reallocate the vector.
      WhenUpdatedCallback callback = s.whenUpdated[i];
      callback(s.previousVersion, s.currentVersion);
    }
  }
  s.whenUpdated.clear();
  // Set only after the loop, so registrations made by callbacks still join the queue being walked.
  s.isInitialized = true;
  settings.SetString(kSettingKey, s.currentVersion);
}

}  // namespace VantoraTools::Core::Helpers

THRONG_REFLECT(VantoraTools::Core::Helpers::AppVersion, "VantoraTools.Core.Helpers.AppVersion",
               VantoraTools::Core::DesignPatterns::SingletonAutoInitialize<>) {
  VantoraTools::Core::Attributes::ScriptExecutionOrderAttribute(-1100).AnnotateType(type);
}
