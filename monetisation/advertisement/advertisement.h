// Advertisement: the game-facing advert manager. It decides when a full-screen interstitial may be
// shown (a minimum gap in wall-clock Unix seconds since the end of the last advert, or forced),
// keeps a banner on screen with a retry loop, shows rewarded videos and reports their outcome,
// shows automatic interstitials after a period without player interaction (measured on the game
// clock), mirrors each advert kind's availability into change events, tells the safe-area fitters
// how tall the banner is, covers the screen with the loading overlay while an advert runs and
// counts proposals, shows and outcomes per placement as "AdsEstimation:..." design events.
//
// Every request goes to the service SDK's advert front (VantoraSDK::Advertisement()). A scene-wide
// singleton (Singleton<Advertisement>, default settings: survives scene loads, a second instance
// is ignored and destroyed, made on first access). The game calls Initialize() once at start-up.
//
// A caller's callback runs exactly once: at once when the request is skipped, else at the advert's
// completion or when the player abandons it through the overlay, whichever comes first. Callbacks
// still held when the manager is destroyed are dropped unrun. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/event.h"
#include "platform/reflection/reflection_fwd.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "toolkit/core/design_patterns/singleton.h"

namespace VantoraTools::TouchInput {
struct FingerTouch;
}

namespace VantoraTools::OrlumManager {

namespace Advertisements {
class LoadingAdsBackground;
}

class Advertisement : public Core::DesignPatterns::Singleton<Advertisement> {
 public:
  using Callbacks = platform::Event<>;

  // --- Class-wide values read by every pacing decision; the creation step copies the instance's
  // authored values into them ---
  static inline int32_t showAdsEvery = 30;
  static inline bool autoAdsEnable = true;
  static inline int32_t autoAdsEvery = 30;
  static inline bool autoAdsForceNoSleep = true;

  // --- Authored ---
  bool showBannerAtStart = true;
  float showBannerAtStartDelay = 5.0f;   // seconds of game time
  float showBannerRetryEvery = 15.0f;    // seconds of game time
  float showBannerRetryMax = std::numeric_limits<float>::infinity();
  bool sendEvent = true;
  bool displayBackgroundForAds = true;
  int32_t _showAdsEvery = 30;  // seconds
  bool _autoAdsEnable = true;
  int32_t _autoAdsEvery = 30;  // seconds
  bool _autoAdsForceNoSleep = true;

  // --- Banner: reported state (listeners heard of it) and requested state ---
  bool isBannerDisplayed = false;
  bool bIsBannerDisplayed = false;
  Callbacks OnBannerDisplayed;
  Callbacks OnBannerNotDisplayed;

  // --- Interstitials ---
  bool isInterstitialAvailable = false;   // as last reported
  bool bIsInterstitialAvailable = false;  // as last polled
  Callbacks OnInterstitialAvailable;
  Callbacks OnInterstitialNotAvailable;
  Callbacks OnInterstitialShow;
  Callbacks OnInterstitialHide;

  // --- Rewarded videos ---
  bool isRewardedVideoAvailable = false;
  bool bIsRewardedVideoAvailable = false;
  Callbacks OnRewardedVideoAvailable;  // the rewarded buttons subscribe here
  Callbacks OnRewardedVideoNotAvailable;
  Callbacks OnRewardedShow;
  Callbacks OnRewardedHide;

  // Unix seconds at the end of the last advert of any kind (or at Initialize).
  int64_t lastAdsAt = 0;
  // The overlay found by Initialize; empty when none (or displayBackgroundForAds is off).
  platform::Handle<Advertisements::LoadingAdsBackground> loadingAdsBackground;

  // --- Automatic interstitials ---
  bool autoAds = false;
  std::string autoAdsPlacement = "undefined";
  float autoAdsLastInteraction = 0;  // game clock of the last touch, focus gain or auto advert
  bool autoAdsDisplayed = false;

  // --- Debugging; the build type sets the first and last at creation ---
  bool debugEnableLog = false;
  bool debugShowDebugger = false;  // not read at run time
  bool debugNoAds = false;

  bool IsBannerDisplayed() const { return isBannerDisplayed; }
  bool IsInterstitialAvailable() const { return isInterstitialAvailable; }
  bool IsRewardedVideoAvailable() const { return isRewardedVideoAvailable; }
  bool DebugNoAds() const { return debugNoAds; }

  // --- Operations ---
  // The one-time start: finds the overlay, listens to touch-downs, starts the gap and, with
  // showBannerAtStart, the banner retry loop. A second call does nothing.
  void Initialize();
  // The wall clock's UTC time in whole Unix seconds.
  static int64_t AdsTime();

  void ShowBanner(bool _force = false);
  void HideBanner();
  // The banner retry loop: a first attempt after `_delay` seconds, then retries every
  // showBannerRetryEvery seconds while showBannerRetryMax allows (see the .cpp).
  void ShowBannerRetryAuto(float _delay);

  void ShowInterstitial(std::function<void()> _callback = {});
  void ShowInterstitial(const std::string& _placement, std::function<void()> _callback = {});
  // The gated request: skipped (callback at once) in no-ads mode, when none is available or,
  // unless `_force`, when the gap has not passed.
  void ShowInterstitial(bool _force, const std::string& _placement,
                        std::function<void()> _callback = {});

  // Records that a rewarded offer was shown to the player.
  void ProposeRewardedVideo(const std::string& _placement);
  // `_callback(true)` when the reward was earned.
  void ShowRewardedVideo(std::function<void(bool)> _callback = {});
  void ShowRewardedVideo(const std::string& _placement, std::function<void(bool)> _callback = {});

  void SetAutoAds(bool _value, const std::string& _placement);
  // Runs `_callback` once after `_delay` seconds of game time, on this object's routines.
  platform::RoutineHandle DelayedCall(float _delay, std::function<void()> _callback);

  bool initialized() const { return initialized_; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

 private:
  THRONG_REFLECT_FRIEND;
  struct Pending;

  void OnTouchDown(const TouchInput::FingerTouch& _fingerTouch);
  void AdsManagerDebug(const std::string& _value) const;
  void SendDesignEvent(const std::string& name) const;
  void ActivateOverlay(const std::shared_ptr<Pending>& pending);
  void DeactivateOverlay();
  void InterstitialCompleted(const std::shared_ptr<Pending>& pending);
  void RewardedCompleted(const std::shared_ptr<Pending>& pending, bool value);
  void Forget(const std::shared_ptr<Pending>& pending);
  platform::Routine DelayedCallRoutine(float delay, std::function<void()> callback);
  platform::Routine BannerRetryRoutine(float _delay);

  bool initialized_ = false;
  bool warnedNoFront_ = false;
  bool startingAutomatic_ = false;
  platform::ScopedConnection touchDown_;
  // Requests whose advert has not completed yet; their completions see them only through weak
  // pointers, so nothing runs once the manager is gone.
  std::vector<std::shared_ptr<Pending>> pending_;
};

}  // namespace VantoraTools::OrlumManager
