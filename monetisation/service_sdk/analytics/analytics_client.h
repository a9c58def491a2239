// IAnalyticsManager: one outside service's analytics client as the SDK's fan-out sees it. Each
// client turns the reports into its own service's events; every report is fire-and-forget.
#pragma once

#include <cstdint>
#include <string>

namespace Vantora::Internal::Analytics {

class IAnalyticsManager {
 public:
  virtual ~IAnalyticsManager() = default;

  virtual bool IsInitialized() const = 0;
  virtual void SetIsInitialized(bool value) = 0;
  virtual void Initialize() = 0;
  virtual void InterstitialShowed(const std::string& impressionData, const std::string& adUnit,
                                  const std::string& countryCode,
                                  const std::string& networkName) = 0;
  virtual void RewardVideoValidated(const std::string& impressionData, const std::string& adUnit,
                                    const std::string& countryCode,
                                    const std::string& networkName) = 0;
  virtual void BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                            const std::string& countryCode, const std::string& networkName) = 0;
  // Nothing in this game buys anything; the clients leave it out.
  virtual void InAppPurchaseMade(const std::string& item, const std::string& currency,
                                 float value) = 0;
  virtual void ApplicationInstalled() = 0;
  virtual void ApplicationSession() = 0;
  virtual void SendAttResult(const std::string& eventName) = 0;
  virtual void LevelStarted(const std::string& levelName) = 0;
  virtual void LevelPassed(const std::string& levelName, int32_t score) = 0;
  virtual void LevelFailed(const std::string& levelName, int32_t score) = 0;
  virtual void CustomEvent(const std::string& eventName) = 0;
  virtual void CustomEvent(const std::string& eventName, float eventValue) = 0;
};

}  // namespace Vantora::Internal::Analytics
