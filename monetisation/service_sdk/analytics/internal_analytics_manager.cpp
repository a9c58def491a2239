/*
 * Repeats each report to a list of service clients and runs the analytics start-up. The
 * constructor lists the analytics service's client, and Initialize appends the attribution client
 * if its scene object exists, so reports reach them in that order. Initialize then starts the
 * clients, makes the install and session reports through the same fan-out, and lastly activates
 * the social-network client. Both reports rely on the clients having been started first.
 */
#include "monetisation/service_sdk/analytics/internal_analytics_manager.h"

#include "monetisation/service_sdk/analytics/apps_flyer_manager.h"
#include "monetisation/service_sdk/analytics/game_analytics_manager.h"
#include "monetisation/service_sdk/services/social_network_client.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/services/stored_settings.h"

namespace Vantora::Internal::Analytics {

AnalyticsManager::AnalyticsManager()
    : _gameAnalyticsManager(std::make_unique<GameAnalyticsManager>()) {
  // The list holds plain pointers and owns nothing: this client belongs to the unique_ptr, the
  // attribution client to its scene object.
  _analyticsManagers.push_back(_gameAnalyticsManager.get());
}

AnalyticsManager::~AnalyticsManager() = default;

template <class F>
void AnalyticsManager::ForEachClient(F&& call) {
  // The stored entry is only compared, never followed, so the test still works after the component
  // is destroyed. The handle is what tells whether it is alive.
  for (IAnalyticsManager* client : _analyticsManagers) {
    // The attribution client is a component: skipped once its object is gone.
    if (client == appsFlyerEntry_ && !_appsFlyerManager) continue;
    call(*client);
  }
}

bool AnalyticsManager::AppInstalledFired() {
  return platform::engine().settings().GetInt(AppInstallEventKey, 0) == 1;
}

void AnalyticsManager::Initialize() {
  // Set before any work, so a second call cannot list the attribution client twice or count
  // another launch.
  if (initialized_) return;
  initialized_ = true;

  AppsFlyerManager* appsFlyer = nullptr;
  platform::engine().ForEachObject(true, [&](platform::SceneObject& object) {
    // The first object with this name that also has the component wins; a namesake without it
    // leaves the pointer null and the search goes on.
    if (!appsFlyer && object.name() == AppsFlyerManager::kObjectName)
      appsFlyer = object.GetComponent<AppsFlyerManager>();
  });
  // If nothing was found, the attribution client stays out of the fan-out for the whole run, since
  // Initialize does not search again.
  if (appsFlyer) {
    _appsFlyerManager = appsFlyer;
    appsFlyerEntry_ = appsFlyer;
    _analyticsManagers.push_back(appsFlyer);
  }

  ForEachClient([](IAnalyticsManager& c) { c.Initialize(); });
  {
    // The install mark, the first-launch flag and the launch count of one start: one write.
    auto batch = platform::engine().settings().BeginBatch();
    // The mark is set after the report has gone to the clients. On a fresh installation this block
    // sends the install report and then a session with launch count 1; the next start finds the
    // mark at 1 and sends only the session, with count 2.
    if (!AppInstalledFired()) {
      ApplicationInstalled();
      platform::engine().settings().SetInt(AppInstallEventKey, 1);
    }
    ApplicationSession();
  }

  Services::SocialNetworkClient& social = VantoraInternal::SocialNetwork();
  if (social.IsInitialized()) {
    social.ActivateApp();
  } else {
    // Activation waits for the callback, which checks again because Init can end without success.
    // The lambda refers to the client itself, not to a local copy, so the client must outlive the
    // callback.
    social.Init([&social] {
      if (social.IsInitialized())
        social.ActivateApp();
      else
        platform::Log::Message(kSocialFailed);
    });
  }
}

void AnalyticsManager::InterstitialShowed(const std::string& impressionData,
                                          const std::string& adUnit, const std::string& countryCode,
                                          const std::string& networkName) {
  ForEachClient([&](IAnalyticsManager& c) {
    c.InterstitialShowed(impressionData, adUnit, countryCode, networkName);
  });
}

void AnalyticsManager::RewardVideoValidated(const std::string& impressionData,
                                            const std::string& adUnit,
                                            const std::string& countryCode,
                                            const std::string& networkName) {
  ForEachClient([&](IAnalyticsManager& c) {
    c.RewardVideoValidated(impressionData, adUnit, countryCode, networkName);
  });
}

void AnalyticsManager::BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                                    const std::string& countryCode,
                                    const std::string& networkName) {
  ForEachClient([&](IAnalyticsManager& c) {
    c.BannerLoaded(impressionData, adUnit, countryCode, networkName);
  });
}

void AnalyticsManager::ApplicationInstalled() {
  // The once-per-installation check is in Initialize, not here; a direct call goes to every live
  // client.
  ForEachClient([](IAnalyticsManager& c) { c.ApplicationInstalled(); });
}

void AnalyticsManager::ApplicationSession() {
  ForEachClient([](IAnalyticsManager& c) { c.ApplicationSession(); });
}

void AnalyticsManager::SendAttResult(const std::string& eventName) {
  ForEachClient([&](IAnalyticsManager& c) { c.SendAttResult(eventName); });
}

void AnalyticsManager::LevelStarted(const std::string& levelName) {
  ForEachClient([&](IAnalyticsManager& c) { c.LevelStarted(levelName); });
}

void AnalyticsManager::LevelPassed(const std::string& levelName, int32_t score) {
  ForEachClient([&](IAnalyticsManager& c) { c.LevelPassed(levelName, score); });
}

void AnalyticsManager::LevelFailed(const std::string& levelName, int32_t score) {
  ForEachClient([&](IAnalyticsManager& c) { c.LevelFailed(levelName, score); });
}

void AnalyticsManager::CustomEvent(const std::string& eventName) {
  ForEachClient([&](IAnalyticsManager& c) { c.CustomEvent(eventName); });
}

void AnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
  ForEachClient([&](IAnalyticsManager& c) { c.CustomEvent(eventName, eventValue); });
}

}  // namespace Vantora::Internal::Analytics
