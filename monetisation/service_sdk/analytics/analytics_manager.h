// The service SDK's public analytics front (VantoraSDK::Analytics()), a component on the SDK's
// persistent object: it starts the SDK's analytics and forwards level and custom reports to the
// internal analytics manager, which hands them to every outside service's client.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/component.h"

namespace Vantora::OrlumSDK::Analytics {

class AnalyticsManager : public platform::Behaviour {
 public:
  // The SDK's analytics start-up (install and launch reports); VantoraSDK calls it once.
  void Initialize();

  void LevelStarted(const std::string& levelName);
  void LevelPassed(const std::string& levelName, int32_t score);
  void LevelFailed(const std::string& levelName, int32_t score);
  void CustomEvent(const std::string& eventName);
  void CustomEvent(const std::string& eventName, float eventValue);
};

// The analytics service's client on its own persistent object ("GameAnalytics", made by
// SDKSetup): it closes the service's session when the application quits.
class GameAnalytics : public platform::Behaviour {
 public:
  static constexpr const char* kObjectName = "GameAnalytics";

 protected:
  void OnApplicationQuit() override;
};

}  // namespace Vantora::OrlumSDK::Analytics
