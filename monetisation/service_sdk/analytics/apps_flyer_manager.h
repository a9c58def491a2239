// AppsFlyerManager: the attribution service's client in the SDK's fan-out, a component on its own
// persistent object "Appsflyer" (made by SDKSetup). It starts the service's local client with the
// settings' key and sends the install, session, advert and ATT events (appsflyer.jsonl); level and
// custom events are not the attribution service's business and are only logged.
#pragma once

#include <memory>
#include <string>

#include "monetisation/service_sdk/analytics/analytics_client.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace Vantora::Internal::Configuration {
class GameInfos;
}
namespace Vantora::Internal::Services {
class AttributionClient;
}

namespace Vantora::Internal::Analytics {

class AppsFlyerManager final : public platform::Behaviour, public IAnalyticsManager {
 public:
  static constexpr const char* kObjectName = "Appsflyer";
  static constexpr const char* kNotUsed = "Event us not used in AppsFlyer";

  AppsFlyerManager();
  ~AppsFlyerManager() override;

  bool IsInitialized() const override { return isInitialized_; }
  void SetIsInitialized(bool value) override { isInitialized_ = value; }
  void Initialize() override;
  void InterstitialShowed(const std::string& impressionData, const std::string& adUnit,
                          const std::string& countryCode, const std::string& networkName) override;
  void RewardVideoValidated(const std::string& impressionData, const std::string& adUnit,
                            const std::string& countryCode,
                            const std::string& networkName) override;
  void BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                    const std::string& countryCode, const std::string& networkName) override;
  void InAppPurchaseMade(const std::string&, const std::string&, float) override {}
  void ApplicationInstalled() override;
  void ApplicationSession() override;
  void SendAttResult(const std::string& eventName) override;
  void LevelStarted(const std::string& levelName) override;
  void LevelPassed(const std::string& levelName, int32_t score) override;
  void LevelFailed(const std::string& levelName, int32_t score) override;
  void CustomEvent(const std::string& eventName) override;
  void CustomEvent(const std::string& eventName, float eventValue) override;

  // The service's local client; valid as long as this component.
  Services::AttributionClient& client() { return *client_; }

 private:
  // "af_ads_watched"-like events: the placement and, with impression data, the revenue details.
  void SendAdvert(const std::string& eventName, const std::string& placement,
                  const std::string& impressionData, const std::string& adUnit,
                  const std::string& countryCode, const std::string& networkName);

  const Configuration::GameInfos* _configuration = nullptr;
  std::string _appsFlyerkey;
  std::string _iosAppId;
  bool isInitialized_ = false;
  std::unique_ptr<Services::AttributionClient> client_;
};

}  // namespace Vantora::Internal::Analytics
