// DebugAdvertisementManager: an advert backend for trying adverts without an ad mediation
// platform. Interstitials and rewarded videos are the "Debug/DebugInterstitial" screen
// (assets/resources/Debug/DebugInterstitial.json) whose close control can be pressed after 3 s
// (interstitial) or 7 s (rewarded video) of game time; closing it reports success, so a debug
// rewarded video grants its reward. Banners only show the front's backdrop.
//
// Attached only when the run asks for it (--ads debug, ?ads=debug); nothing attaches it otherwise.
#pragma once

#include "monetisation/service_sdk/advertisement/advertisement_base.h"

namespace Vantora::Internal::Advertisement {

class DebugAdvertisementManager final : public AdvertisementBase {
 public:
  static constexpr const char* kTemplate = "Debug/DebugInterstitial";
  static constexpr float kInterstitialTimer = 3;
  static constexpr float kRewardedVideoTimer = 7;

  void Initialize() override;
  bool IsInterstitialAvailable() override { return true; }
  void ShowInterstitial(std::function<void(bool)> onShown = {}) override;
  bool IsRewardedVideoAvailable() override { return true; }
  void ShowRewardedVideo(std::function<void(bool)> onRewardedFinished = {}) override;
  void ShowBanner(std::function<void()> onShown = {}) override;
  void HideBanner(std::function<void()> onHidden = {}) override;
  void ShowTestSuite() override;
  void RefreshUserConsent(bool result) override;

 private:
  // Copies the debug screen and calls `done` with its outcome once it closes; at once with false
  // when the template cannot be copied.
  void ShowDebugScreen(float timer, bool rewarded, std::function<void(bool)> done);
};

}  // namespace Vantora::Internal::Advertisement
