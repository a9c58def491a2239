// AdvertisementBase: what the service SDK asks of an advert backend (an ad mediation platform's
// client, or the debug backend). Completions are called on the main thread, at most once each,
// and only when given.
#pragma once

#include <cstdint>
#include <functional>

namespace Vantora::Internal::Configuration {
class GameInfos;
}

namespace Vantora::Internal::Advertisement {

class AdvertisementBase {
 public:
  enum class ConfigType : int32_t { Ios = 0, Android = 1 };

  virtual ~AdvertisementBase() = default;
  AdvertisementBase(const AdvertisementBase&) = delete;
  AdvertisementBase& operator=(const AdvertisementBase&) = delete;

  ConfigType ConfigurationType() const { return configurationType_; }
  // The SDK settings of the run (null when "VantoraSettings" is missing); owned by VantoraInternal.
  const Configuration::GameInfos* Configuration() const { return configuration_; }
  // False until the backend reports that it is ready.
  bool IsInitialized() const { return isInitialized_; }

  // --- The backend's operations, in slot order ---
  virtual void Initialize() = 0;
  virtual bool IsInterstitialAvailable() = 0;
  // onShown(true) when the interstitial was shown.
  virtual void ShowInterstitial(std::function<void(bool)> onShown = {}) = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  // onRewardedFinished(true) when the reward was earned.
  virtual void ShowRewardedVideo(std::function<void(bool)> onRewardedFinished = {}) = 0;
  // onShown once the banner is on screen.
  virtual void ShowBanner(std::function<void()> onShown = {}) = 0;
  virtual void HideBanner(std::function<void()> onHidden = {}) = 0;
  // The mediation platform's own test screen.
  virtual void ShowTestSuite() = 0;
  // The player's consent decision, passed on to the platform.
  virtual void RefreshUserConsent(bool result) = 0;

 protected:
  // Configuration = VantoraInternal's settings; ConfigurationType = Android.
  AdvertisementBase();
  void SetInitialized(bool value) { isInitialized_ = value; }

 private:
  ConfigType configurationType_ = ConfigType::Android;
  const Configuration::GameInfos* configuration_ = nullptr;
  bool isInitialized_ = false;
};

}  // namespace Vantora::Internal::Advertisement
