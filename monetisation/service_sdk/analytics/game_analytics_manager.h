// GameAnalyticsManager: the analytics service's client in the SDK's fan-out. It sends the install
// report once ("FirstAppLaunch", guarded by the stored "FirstLaunch"), a launch report with the
// launch count at every start ("AppLaunch", counted in the stored "SessionCount"), advert
// impressions, level progressions and custom design events, through the service's local client
// (gameanalytics.jsonl). Owned by the internal analytics manager.
#pragma once

#include <memory>

#include "monetisation/service_sdk/analytics/analytics_client.h"

namespace Vantora::Internal::Services {
class GameAnalyticsClient;
}

namespace Vantora::Internal::Analytics {

class GameAnalyticsManager final : public IAnalyticsManager {
 public:
  static constexpr const char* kFirstLaunchKey = "FirstLaunch";
  static constexpr const char* kSessionCountKey = "SessionCount";

  GameAnalyticsManager();
  ~GameAnalyticsManager() override;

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
  void SendAttResult(const std::string&) override {}
  void LevelStarted(const std::string& levelName) override;
  void LevelPassed(const std::string& levelName, int32_t score) override;
  void LevelFailed(const std::string& levelName, int32_t score) override;
  void CustomEvent(const std::string& eventName) override;
  void CustomEvent(const std::string& eventName, float eventValue) override;

  // The service's local client; valid as long as this manager.
  Services::GameAnalyticsClient& client() { return *client_; }

 private:
  std::unique_ptr<Services::GameAnalyticsClient> client_;
  bool isInitialized_ = false;
};

}  // namespace Vantora::Internal::Analytics
