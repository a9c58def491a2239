/*
 * Passes advert requests on to the wrapped backend and wraps the completions of those that show
 * something. Each request first checks for a backend, so a run without one still gets its
 * callbacks answered. Interstitials and rewarded videos share one timestamp, written when either
 * finishes and read only before the next interstitial.
 */
#include "monetisation/service_sdk/advertisement/internal_advertisement_manager.h"

#include <chrono>
#include <utility>

#include "monetisation/service_sdk/analytics/internal_analytics_manager.h"
#include "monetisation/service_sdk/configuration/vantora_custom_constants.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace Vantora::Internal::Advertisement {

namespace {
platform::Clock::WallTime Now() {
  return platform::engine().clock().UtcNow();
}
}  // namespace

AdvertisementManager::AdvertisementManager(std::unique_ptr<AdvertisementBase> advertisement)
    : _advertisement(std::move(advertisement)) {}

void AdvertisementManager::Initialize() {
  if (!_advertisement) {
    platform::Log::Message(kNotPresent);
    return;
  }
  _advertisement->Initialize();
}

bool AdvertisementManager::IsInterstitialAvailable() {
  if (!_advertisement) {
    if (!_saidNoInterstitial) platform::Log::Message(kNotPresent);
    _saidNoInterstitial = true;
    return false;
  }
  return _advertisement->IsInterstitialAvailable();
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
  if (!_advertisement) {
    if (!_saidNoRewarded) platform::Log::Message(kNotPresent);
    _saidNoRewarded = true;
    return false;
  }
  return _advertisement->IsRewardedVideoAvailable();
}

void AdvertisementManager::ShowBanner(std::function<void()> onShown) {
  if (!_advertisement) {
    // This completion carries no result, so the caller cannot tell this case from a banner on
    // screen; no banner report is sent here.
    if (onShown) onShown();
    platform::Log::Message(kNotPresent);
    return;
  }
  _advertisement->ShowBanner([onShown = std::move(onShown)] {
    VantoraInternal::Analytics().BannerLoaded("", "", "", "");
    if (onShown) onShown();
  });
}

void AdvertisementManager::HideBanner(std::function<void()>) {
  if (_advertisement) _advertisement->HideBanner();
}

void AdvertisementManager::ShowInterstitial(std::function<void(bool)> onShown) {
  if (!_advertisement) {
    if (onShown) onShown(false);
    platform::Log::Message(kNotPresent);
    return;
  }
  if (_lastInterstitialShowed) {
    // With a delay of 30, a request 20 s after the last advert is answered false without reaching
    // the backend, and one at exactly 30 s goes through. A refusal leaves the timestamp alone, so
    // asking repeatedly does not lengthen the wait.
    const double elapsed = std::chrono::duration<double>(Now() - *_lastInterstitialShowed).count();
    if (elapsed < VantoraInternal::ConfigurationConstants().InterstitialDelay) {
      if (onShown) onShown(false);
      return;
    }
  }
  // The completion captures this, so the manager must outlive the advert. The timestamp is set
  // whatever the result, and after the caller's callback: a request made inside that callback is
  // still measured against the previous advert.
  _advertisement->ShowInterstitial([this, onShown = std::move(onShown)](bool res) {
    if (onShown) onShown(res);
    _lastInterstitialShowed = Now();
  });
}

void AdvertisementManager::ShowRewardedVideo(std::function<void(bool)> onRewardedFinished) {
  if (!_advertisement) {
    if (onRewardedFinished) onRewardedFinished(false);
    platform::Log::Message(kNoPresent);
    return;
  }
  // No delay check here: a rewarded video may follow another advert at once, yet its end restarts
  // the wait for interstitials.
  _advertisement->ShowRewardedVideo(
      [this, onRewardedFinished = std::move(onRewardedFinished)](bool isRewarded) {
        if (onRewardedFinished) onRewardedFinished(isRewarded);
        _lastInterstitialShowed = Now();
      });
}

void AdvertisementManager::ShowTestSuite() {
  if (!_advertisement) {
    platform::Log::Message(kNoPresent);
    return;
  }
  _advertisement->ShowTestSuite();
}

void AdvertisementManager::RefreshUserConsent(bool result) {
  if (_advertisement) _advertisement->RefreshUserConsent(result);
}

bool AdvertisementManager::IsSdkInitialized() const {
  // Asks the backend each time, because this class never calls SetInitialized on itself and its
  // inherited IsInitialized() stays false.
  return _advertisement && _advertisement->IsInitialized();
}

}  // namespace Vantora::Internal::Advertisement
