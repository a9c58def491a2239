// The SDK's internal analytics manager (VantoraInternal::Analytics()): the fan-out that hands
// every report to each outside service's client in order, the analytics service's client first
// and the attribution client (found on the "Appsflyer" object at Initialize) after it. Its
// Initialize is the SDK's analytics start-up: clients started, the install report once per
// installation (stored "AppInstalledEventFired"), the session report at every start, and the
// social-network client activated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "monetisation/service_sdk/analytics/analytics_client.h"
#include "platform/scene/object.h"

namespace Vantora::Internal::Analytics {

class AppsFlyerManager;
class GameAnalyticsManager;

class AnalyticsManager {
 public:
  static constexpr const char* AppInstallEventKey = "AppInstalledEventFired";
  static constexpr const char* kSocialFailed = "Failed to initialize facebook sdk";

  AnalyticsManager();
  ~AnalyticsManager();
  AnalyticsManager(const AnalyticsManager&) = delete;
  AnalyticsManager& operator=(const AnalyticsManager&) = delete;

  // The start-up sequence; once per run (a second call does nothing).
  void Initialize();
  // Whether the stored "AppInstalledEventFired" is 1.
  static bool AppInstalledFired();

  // --- Fan-out: the same call on every client, in list order ---
  void InterstitialShowed(const std::string& impressionData, const std::string& adUnit,
                          const std::string& countryCode, const std::string& networkName);
  void RewardVideoValidated(const std::string& impressionData, const std::string& adUnit,
                            const std::string& countryCode, const std::string& networkName);
  void BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                    const std::string& countryCode, const std::string& networkName);
  void ApplicationInstalled();
  void ApplicationSession();
  void SendAttResult(const std::string& eventName);
  void LevelStarted(const std::string& levelName);
  void LevelPassed(const std::string& levelName, int32_t score);
  void LevelFailed(const std::string& levelName, int32_t score);
  void CustomEvent(const std::string& eventName);
  void CustomEvent(const std::string& eventName, float eventValue);

  // Marks the manager finished; it holds nothing to release.
  void Dispose() { disposed_ = true; }
  bool disposed() const { return disposed_; }

  GameAnalyticsManager& gameAnalyticsManager() { return *_gameAnalyticsManager; }
  // The attribution client, once found; null before Initialize or when its object is gone.
  AppsFlyerManager* appsFlyerManager() const { return _appsFlyerManager.get(); }
  // How many clients the fan-out reaches.
  size_t clientCount() const { return _analyticsManagers.size(); }

 private:
  template <class F>
  void ForEachClient(F&& call);

  platform::Handle<AppsFlyerManager> _appsFlyerManager;
  std::unique_ptr<GameAnalyticsManager> _gameAnalyticsManager;
  std::vector<IAnalyticsManager*> _analyticsManagers;
  const IAnalyticsManager* appsFlyerEntry_ = nullptr;  // its place in the list, for the check
  bool initialized_ = false;
  bool disposed_ = false;
};

}  // namespace Vantora::Internal::Analytics
