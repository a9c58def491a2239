// The SDK's internal advert manager (reached as VantoraInternal::Advertisement()): it wraps one
// advert backend, or none, enforces the advert service's own shortest time between full-screen
// adverts (the constants' InterstitialDelay, counted from the end of the last interstitial or
// rewarded video), and reports banners shown to the SDK's analytics fan-out.
//
// Without a backend every call completes at once as not shown and logs one of the fixed lines
// "Advertisement configuration not present" / "Advertisement configuration no present" (both
// wordings are the SDK's own); the two availability questions, which the advert pacing asks every
// frame, log theirs the first time only. IsSdkInitialized() is false: there is nothing to wait
// for, so banner requests of the front wait without showing the backdrop. Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "monetisation/service_sdk/advertisement/advertisement_base.h"
#include "platform/base/clock.h"

namespace Vantora::Internal::Advertisement {

class AdvertisementManager final : public AdvertisementBase {
 public:
  static constexpr const char* kNotPresent = "Advertisement configuration not present";
  static constexpr const char* kNoPresent = "Advertisement configuration no present";

  // Takes the backend (may be null) for the rest of the run.
  explicit AdvertisementManager(std::unique_ptr<AdvertisementBase> advertisement = nullptr);

  void Initialize() override;
  bool IsInterstitialAvailable() override;
  void ShowInterstitial(std::function<void(bool)> onShown = {}) override;
  bool IsRewardedVideoAvailable() override;
  void ShowRewardedVideo(std::function<void(bool)> onRewardedFinished = {}) override;
  void ShowBanner(std::function<void()> onShown = {}) override;
  // The backend hides its banner; `onHidden` is not passed on and never called.
  void HideBanner(std::function<void()> onHidden = {}) override;
  void ShowTestSuite() override;
  void RefreshUserConsent(bool result) override;

  // The backend's IsInitialized; false without a backend.
  bool IsSdkInitialized() const;
  // The wrapped backend, or null.
  AdvertisementBase* backend() const { return _advertisement.get(); }

 private:
  std::unique_ptr<AdvertisementBase> _advertisement;
  // Wall-clock end of the last full-screen advert; none yet, so the first request always passes.
  std::optional<platform::Clock::WallTime> _lastInterstitialShowed;
  // Whether the availability questions already said there is no backend.
  bool _saidNoInterstitial = false;
  bool _saidNoRewarded = false;
};

}  // namespace Vantora::Internal::Advertisement
