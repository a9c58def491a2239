#include "monetisation/analytics/analytics_time.h"

#include <algorithm>

#include "platform/reflection/type_registry.h"
#include "platform/engine/engine.h"
#include "toolkit/core/build_settings/attributes.h"

namespace VantoraTools::OrlumManager::Analyticss {

// The wall clock is read in UTC: local time is the same instant shifted by the zone offset, and
// differences of UTC readings do not jump when the offset changes (daylight saving).
void AnalyticsTime::Start() {
  previousDateTimeNow = platform::engine().clock().UtcNow();
}

void AnalyticsTime::Update() {
  const platform::Clock& clock = platform::engine().clock();
  timeSpan = clock.UtcNow() - previousDateTimeNow;
  previousDateTimeNow = clock.UtcNow();
  // A wall clock set back (by the user, say) would otherwise take play time away.
  const float seconds = std::chrono::duration<float>(timeSpan).count();
  sessionPlaytime += std::clamp(seconds, 0.0f, 1.0f);
}

}  // namespace VantoraTools::OrlumManager::Analyticss

THRONG_REFLECT(VantoraTools::OrlumManager::Analyticss::AnalyticsTime,
               "VantoraTools.OrlumManager.Analyticss.AnalyticsTime",
               VantoraTools::Core::DesignPatterns::SingletonAutoInitialize<>) {
  using VantoraTools::OrlumManager::Analyticss::AnalyticsTime;
  VantoraTools::Core::Attributes::ScriptExecutionOrderAttribute(-1100).AnnotateType(type);
  type.Field("sessionPlaytime", &AnalyticsTime::sessionPlaytime).NotSerialised();
}
