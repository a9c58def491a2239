/*
 * Shows banners, interstitials and rewarded videos through the SDK's advert front and tells
 * callers how their requests ended. Update polls the front, raises events when a state changes and
 * starts automatic interstitials after idle time. Each full-screen request becomes a Pending
 * record owned by pending_; the SDK's completion and the overlay's abandon reach it through weak
 * pointers, and whichever comes first takes the callback. Awake copies authored settings into the
 * live ones, and Initialize connects touches, finds the overlay and starts the banner loop.
 * lastAdsAt spaces the interstitials.
 */
#include "monetisation/advertisement/advertisement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "monetisation/advertisement/loading_ads_background.h"
#include "monetisation/analytics/analytics.h"
#include "monetisation/service_sdk/advertisement/advertisement_manager.h"
#include "monetisation/service_sdk/configuration/vantora_custom_constants.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "monetisation/service_sdk/vantora_sdk.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/reflection/load_context.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas_scaler.h"
#include "toolkit/core/build_settings/build_setting.h"
#include "toolkit/core/float_text.h"
#include "toolkit/menus/utils/safe_area.h"
#include "toolkit/touch_input/touch_input_handler.h"

namespace VantoraTools::OrlumManager {

namespace {

using Front = Vantora::OrlumSDK::Advertisement::AdvertisementManager;

// Asked for at each use and not stored; it can be null, so callers test it.
Front* SdkFront() {
  return Vantora::OrlumSDK::VantoraSDK::Advertisement();
}

// Measures the player's idle time. The gap between adverts uses AdsTime, in Unix seconds, and the
// two clocks must not be mixed.
float GameClock() {
  return platform::engine().clock().time();
}

// The banner's reserved height in screen pixels: the constants give it in the units of the
// backdrop's canvas, which its scaler sizes to the screen.
float BannerHeightOnScreen() {
  const float height =
      static_cast<float>(Vantora::Internal::VantoraInternal::ConfigurationConstants().BannerHeight);
  // Stays 1 when the front, its backdrop or the scaler is missing. With a scaler factor of 1.5, a
  // height of 100 units reserves 150 pixels.
  float scale = 1.0f;
  if (Front* front = SdkFront())
    if (platform::SceneObject* backdrop = front->bannerBackground())
      if (auto* scaler = backdrop->GetComponent<platform::CanvasScaler>())
        scale = scaler->ComputeScaleFactor(platform::engine().screen());
  return height * scale;
}

}  // namespace

// One interstitial or rewarded request whose advert has not completed yet.
struct Advertisement::Pending {
  // Decides which of the two callbacks Answer uses; the other stays empty.
  bool rewarded = false;
  std::string placement;
  std::function<void()> interstitialCallback;
  std::function<void(bool)> rewardedCallback;
  // Set when the SDK ends the advert, not when the player abandons the wait, so an abandoned
  // request still gets its completion handled once.
  bool completed = false;
  // True for an interstitial started by Update, whose end restarts the idle time.
  bool automatic = false;

  // The caller hears once: the first of completion and abandon takes the callback.
  void Answer(bool value) {
    if (rewarded) {
      // The callback is moved out and the member emptied before the call, so a callback that leads
      // back here finds nothing to run. The explicit null is needed because a moved-from
      // std::function has no specified content.
      std::function<void(bool)> callback = std::move(rewardedCallback);
      rewardedCallback = nullptr;
      if (callback) callback(value);
    } else {
      std::function<void()> callback = std::move(interstitialCallback);
      interstitialCallback = nullptr;
      if (callback) callback();
    }
  }
};

// ---- Creation and destruction ----

void Advertisement::Awake() {
  Singleton<Advertisement>::Awake();
  // The rest of the class reads these live copies, not the authored fields with the underscore, so
  // they must be filled before any advert is asked for.
  showAdsEvery = _showAdsEvery;
  autoAdsEnable = _autoAdsEnable;
  autoAdsEvery = _autoAdsEvery;
  autoAdsForceNoSleep = _autoAdsForceNoSleep;
  using Core::BuildHelpers::BuildSetting;
  using Core::BuildHelpers::BuildTypes;
  if (const BuildSetting* settings = BuildSetting::Instance()) {
    // The build type overrides both debug flags. Without a BuildSetting, or with a type not
    // listed, they keep the values they had.
    switch (settings->BuildType()) {
      case BuildTypes::Development:
        debugEnableLog = true;
        debugNoAds = false;
        break;
      case BuildTypes::UA:
        debugEnableLog = false;
        debugNoAds = true;
        break;
      case BuildTypes::SoftLaunch:
      case BuildTypes::Launch:
        debugEnableLog = false;
        debugNoAds = false;
        break;
    }
  }
}

void Advertisement::OnDestroy() {
  Singleton<Advertisement>::OnDestroy();
  touchDown_.Disconnect();
  // Requests still waiting are dropped without an answer: pending_ holds their lasting owners, so
  // a late completion or abandon finds its weak pointer expired.
  pending_.clear();
}

// ---- Start ----

void Advertisement::Initialize() {
  // A second call would connect the touch handler again and start a second banner loop beside the
  // first.
  if (initialized_) return;
  initialized_ = true;
  AdsManagerDebug("Initialize");
  // When this is off the overlay handle is not filled here, and the overlay steps do nothing while
  // it is null.
  if (displayBackgroundForAds)
    loadingAdsBackground =
        gameObject().GetComponentInChildren<Advertisements::LoadingAdsBackground>(true);
  touchDown_ = TouchInput::TouchInputHandler::TOUCH_MANAGER().OnTouchDown.Connect(
      this, &Advertisement::OnTouchDown);
  // Counts the start as if an advert had just ended, so the first unforced interstitial also waits
  // out showAdsEvery.
  lastAdsAt = AdsTime();
  if (showBannerAtStart) ShowBannerRetryAuto(showBannerAtStartDelay);
}

int64_t Advertisement::AdsTime() {
  return platform::engine().clock().UnixSeconds();
}

// ---- Every frame ----

void Advertisement::Update() {
  using Menus::Utils::SafeArea;
  // ShowBanner and HideBanner only set the wanted state; the change is announced here, once, on
  // the next Update. The safe area is told the banner's height while it shows and 0 when it goes.
  if (isBannerDisplayed != bIsBannerDisplayed) {
    isBannerDisplayed = bIsBannerDisplayed;
    if (isBannerDisplayed) {
      platform::Log::Message("[Banner] Shown");
      OnBannerDisplayed.Invoke();
      SafeArea::AdsHeightChanged(BannerHeightOnScreen());
    } else {
      platform::Log::Message("[Banner] Hidden");
      OnBannerNotDisplayed.Invoke();
      SafeArea::AdsHeightChanged(0);
    }
  }

  Front* front = SdkFront();
  // The flag keeps the warning to one line in the log instead of one each frame.
  if (!front && !warnedNoFront_) {
    warnedNoFront_ = true;
    platform::Log::Warning(
        "[Advertisement] the service SDK's advert front is missing (SDKSetup did not run): no "
        "advert is available");
  }

  // A missing front counts as not available. ShowInterstitial relies on the result of this poll
  // and does not ask the SDK again.
  bIsInterstitialAvailable = front && front->IsInterstitialAvailable();
  if (bIsInterstitialAvailable != isInterstitialAvailable) {
    isInterstitialAvailable = bIsInterstitialAvailable;
    platform::Log::Message(isInterstitialAvailable ? "[Interstitial] Available"
                                                   : "[Interstitial] Not Available");
    (isInterstitialAvailable ? OnInterstitialAvailable : OnInterstitialNotAvailable).Invoke();
  }

  // Same pattern as above: the event is raised only when the answer differs from the last one
  // announced.
  bIsRewardedVideoAvailable = front && front->IsRewardedVideoAvailable();
  if (bIsRewardedVideoAvailable != isRewardedVideoAvailable) {
    isRewardedVideoAvailable = bIsRewardedVideoAvailable;
    platform::Log::Message(isRewardedVideoAvailable ? "[Rewarded] Available"
                                                    : "[Rewarded] Not Available");
    (isRewardedVideoAvailable ? OnRewardedVideoAvailable : OnRewardedVideoNotAvailable).Invoke();
  }

  // An automatic interstitial never starts while another advert is still running, even one whose
  // wait the player abandoned.
  if (autoAdsEnable && autoAds && !autoAdsDisplayed && isInterstitialAvailable &&
      pending_.empty()) {
    // Both waits must have fully passed. With autoAdsEvery at 30 and the last touch at game time
    // 100, the advert can start only after 130. The gap since the last advert is tested here
    // because the forced call below skips that test.
    if (autoAdsLastInteraction + static_cast<float>(autoAdsEvery) < GameClock() &&
        lastAdsAt + showAdsEvery < AdsTime()) {
      // Set before the call because the callback may run inside it, when the request is refused or
      // ends at once. Set afterwards, it would undo the callback's reset and no automatic advert
      // would follow.
      autoAdsDisplayed = true;
      // The callback may run long after this frame, so it holds a handle that can be tested
      // instead of a bare this.
      platform::Handle<Advertisement> self(this);
      // ShowInterstitial copies this into the Pending record it makes, so it needs to be true only
      // during the call.
      startingAutomatic_ = true;
      ShowInterstitial(true, autoAdsPlacement, [self] {
        if (Advertisement* a = self.get()) {
          a->autoAdsDisplayed = false;
          a->autoAdsLastInteraction = GameClock();
        }
      });
      startingAutomatic_ = false;
    }
  }
}

// ---- Player interaction ----

void Advertisement::OnTouchDown(const TouchInput::FingerTouch&) {
  autoAdsLastInteraction = GameClock();
}

// Coming back restarts the idle time, so time spent away from the game does not bring up an
// automatic advert on return.
void Advertisement::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) autoAdsLastInteraction = GameClock();
}

// ---- Banner ----

void Advertisement::ShowBanner(bool _force) {
  // A forced call asks the SDK again even while the banner shows, and sends no design event for
  // it.
  if (debugNoAds || (isBannerDisplayed && !_force)) return;
  platform::Log::Message("[Banner] Show");
  if (sendEvent && !_force) SendDesignEvent("AdsEstimation:Banner:Show");
  if (Front* front = SdkFront()) front->ShowBanner();
  bIsBannerDisplayed = true;
}

void Advertisement::HideBanner() {
  // Tests the state Update has announced, not the wanted one that ShowBanner sets.
  if (debugNoAds || !isBannerDisplayed) return;
  platform::Log::Message("[Banner] Hide");
  if (sendEvent) SendDesignEvent("AdsEstimation:Banner:Hide");
  if (Front* front = SdkFront()) front->HideBanner();
  bIsBannerDisplayed = false;
}

// The first attempt after `_delay`, then a retry every showBannerRetryEvery seconds; after each
// retry the loop goes on while showBannerRetryMax >= the number of retries made (so at least one
// retry always follows, and an infinite budget never stops). The loop does not stop on success:
// a banner hidden with HideBanner is asked for again by the next retry.
void Advertisement::ShowBannerRetryAuto(float _delay) {
  StartCoroutine(BannerRetryRoutine(_delay));
}

// One routine for the whole loop: a retry every 15 s during play makes nothing.
platform::Routine Advertisement::BannerRetryRoutine(float _delay) {
  // The first attempt stands outside the loop and is not counted as a retry.
  co_await platform::WaitForSeconds{_delay};
  ShowBanner(false);
  int retries = 0;
  // With showBannerRetryMax at 2 the test passes after retries 1 and 2 and fails after 3, which
  // makes four attempts with the first. At 0 there is one retry.
  do {
    co_await platform::WaitForSeconds{showBannerRetryEvery};
    ShowBanner(false);
    ++retries;
  } while (showBannerRetryMax >= static_cast<float>(retries));
}

// ---- Interstitials ----

void Advertisement::ShowInterstitial(std::function<void()> _callback) {
  // Without a placement the log and the events carry "Undefined".
  ShowInterstitial(false, "Undefined", std::move(_callback));
}

void Advertisement::ShowInterstitial(const std::string& _placement,
                                     std::function<void()> _callback) {
  ShowInterstitial(false, _placement, std::move(_callback));
}

void Advertisement::ShowInterstitial(bool _force, const std::string& _placement,
                                     std::function<void()> _callback) {
  // A refused request still runs its callback at once, so a caller can put its next step there
  // whether or not an advert shows. With showAdsEvery at 60 and the last advert ended at 1000,
  // 1060 is refused and 1061 allowed. Force skips only this gap, not the availability test.
  if (debugNoAds || !isInterstitialAvailable ||
      (!_force && lastAdsAt + showAdsEvery >= AdsTime())) {
    if (_callback) _callback();
    return;
  }
  platform::Log::Message("[Interstitial] Show -> PLACEMENT " + _placement);
  if (sendEvent) {
    SendDesignEvent("AdsEstimation:Interstitial:Show");
    SendDesignEvent("AdsEstimation:Interstitial:Placement:" + _placement + ":Show");
  }
  // pending_ must own the record before anything else sees it, since the overlay and the
  // completion hold only weak pointers. While it is listed, no automatic interstitial starts.
  auto pending = std::make_shared<Pending>();
  pending->placement = _placement;
  pending->interstitialCallback = std::move(_callback);
  pending->automatic = startingAutomatic_;
  pending_.push_back(pending);
  // The overlay and the show event come before the SDK is asked, so that an advert the SDK ends
  // at once (refused by its own interval) still hides the overlay and raises its hide event last.
  ActivateOverlay(pending);
  OnInterstitialShow.Invoke();
  std::weak_ptr<Pending> weak = pending;
  platform::Handle<Advertisement> self(this);
  // Does nothing when the request was dropped, this object is gone or the SDK reports the same
  // advert twice. The SDK's value is ignored, as an interstitial has no reward to decide.
  auto completion = [self, weak](bool) {
    std::shared_ptr<Pending> p = weak.lock();
    Advertisement* a = self.get();
    if (p && a && !p->completed) a->InterstitialCompleted(p);
  };
  // Without a front the request completes on the spot, so the caller is answered and the record
  // does not stay in pending_.
  if (Front* front = SdkFront())
    front->ShowInterstitial(completion);
  else
    completion(false);
}

void Advertisement::InterstitialCompleted(const std::shared_ptr<Pending>& pending) {
  // Set first, so a second completion arriving while the events and callbacks below run is
  // ignored.
  pending->completed = true;
  platform::Log::Message("[Interstitial] Completed -> PLACEMENT " + pending->placement);
  // The gap runs from the end of an advert, not its start. It is stamped before the event and the
  // answer, so an unforced interstitial asked for from either still falls inside the gap.
  lastAdsAt = AdsTime();
  // An automatic advert whose wait was abandoned restarts the idle time again when it really ends.
  if (pending->automatic) autoAdsLastInteraction = GameClock();
  OnInterstitialHide.Invoke();
  // The value has no effect on an interstitial, and nothing runs if abandoning the wait has
  // already answered the caller.
  pending->Answer(false);
  DeactivateOverlay();
  if (sendEvent) {
    SendDesignEvent("AdsEstimation:Interstitial:Completed");
    SendDesignEvent("AdsEstimation:Interstitial:Placement:" + pending->placement + ":Completed");
  }
  // The completion's own shared pointer keeps the record alive while it is erased from the list.
  Forget(pending);
}

// ---- Rewarded videos ----

void Advertisement::ProposeRewardedVideo(const std::string& _placement) {
  // Only records that the offer was made; the video itself needs a call to ShowRewardedVideo.
  platform::Log::Message("[Rewarded] Propose -> PLACEMENT " + _placement);
  if (sendEvent) {
    SendDesignEvent("AdsEstimation:Rewarded:Propose");
    SendDesignEvent("AdsEstimation:Rewarded:Placement:" + _placement + ":Propose");
  }
}

void Advertisement::ShowRewardedVideo(std::function<void(bool)> _callback) {
  ShowRewardedVideo("Undefined", std::move(_callback));
}

void Advertisement::ShowRewardedVideo(const std::string& _placement,
                                      std::function<void(bool)> _callback) {
  // With adverts turned off the reward is granted without a video, whereas an unavailable video
  // below answers false.
  if (debugNoAds) {
    if (_callback) _callback(true);
    return;
  }
  // There is no test of showAdsEvery here: the gap holds back interstitials, not videos the player
  // asks for.
  if (!isRewardedVideoAvailable) {
    if (_callback) _callback(false);
    return;
  }
  platform::Log::Message("[Rewarded] Show -> PLACEMENT " + _placement);
  if (sendEvent) {
    SendDesignEvent("AdsEstimation:Rewarded:Show");
    SendDesignEvent("AdsEstimation:Rewarded:Placement:" + _placement + ":Show");
  }
  auto pending = std::make_shared<Pending>();
  pending->rewarded = true;
  pending->placement = _placement;
  pending->rewardedCallback = std::move(_callback);
  // Listed before the overlay opens, for the same ownership reason as an interstitial.
  pending_.push_back(pending);
  ActivateOverlay(pending);
  OnRewardedShow.Invoke();
  std::weak_ptr<Pending> weak = pending;
  platform::Handle<Advertisement> self(this);
  // Guarded like the interstitial's completion, but the value is passed on, as it decides whether
  // the reward is earned.
  auto completion = [self, weak](bool value) {
    std::shared_ptr<Pending> p = weak.lock();
    Advertisement* a = self.get();
    if (p && a && !p->completed) a->RewardedCompleted(p, value);
  };
  // Without a front the video counts as cancelled, so the caller hears false.
  if (Front* front = SdkFront())
    front->ShowRewardedVideo(completion);
  else
    completion(false);
}

void Advertisement::RewardedCompleted(const std::shared_ptr<Pending>& pending, bool value) {
  pending->completed = true;
  platform::Log::Message(std::string(value ? "[Rewarded] Completed -> PLACEMENT "
                                           : "[Rewarded] Cancelled -> PLACEMENT ") +
                         pending->placement);
  // A cancelled video moves this time too, so it also delays the next unforced interstitial.
  lastAdsAt = AdsTime();
  OnRewardedHide.Invoke();
  // A caller that abandoned the wait has already heard false, and a later true does not reach it.
  pending->Answer(value);
  DeactivateOverlay();
  if (sendEvent) {
    // Reports how the video really ended, which can differ from what an abandoning caller was
    // told.
    SendDesignEvent(value ? "AdsEstimation:Rewarded:Completed" : "AdsEstimation:Rewarded:Cancelled");
    SendDesignEvent("AdsEstimation:Rewarded:Placement:" + pending->placement +
                    (value ? ":Completed" : ":Cancelled"));
  }
  Forget(pending);
}

// ---- Overlay ----

void Advertisement::ActivateOverlay(const std::shared_ptr<Pending>& pending) {
  Advertisements::LoadingAdsBackground* overlay = loadingAdsBackground.get();
  if (!overlay) return;
  // Abandoning answers the caller (a rewarded video as not earned); the advert itself goes on.
  std::weak_ptr<Pending> weak = pending;
  // Answer takes the callback but leaves the record listed and not completed, so the SDK's later
  // completion still stamps the time, raises the hide event and removes it.
  overlay->Activate([weak] {
    if (std::shared_ptr<Pending> p = weak.lock()) p->Answer(false);
  });
}

void Advertisement::DeactivateOverlay() {
  // The handle can be null when no overlay is in use, so closing is then skipped.
  if (Advertisements::LoadingAdsBackground* overlay = loadingAdsBackground.get())
    overlay->Deactivate();
}

void Advertisement::Forget(const std::shared_ptr<Pending>& pending) {
  // Compares pointers, so only this request goes, even if another has the same placement. An
  // already cleared list is left as it is.
  pending_.erase(std::remove(pending_.begin(), pending_.end(), pending), pending_.end());
}

// ---- Automatic interstitials ----

void Advertisement::SetAutoAds(bool _value, const std::string& _placement) {
  // autoAds is the switch used at run time; Update also requires the authored autoAdsEnable before
  // it starts an advert.
  autoAdsPlacement = _placement;
  autoAds = _value;
  platform::Engine& engine = platform::engine();
  if (!_value) {
    // The system's own screen-sleep setting again.
    engine.neverSleep = false;
    return;
  }
  // Idle time counts from the moment of switching on, so an advert does not appear at once because
  // of an old touch.
  autoAdsLastInteraction = GameClock();
  if (autoAdsForceNoSleep) engine.neverSleep = true;
}

// ---- Helpers ----

platform::RoutineHandle Advertisement::DelayedCall(float _delay, std::function<void()> _callback) {
  return StartCoroutine(DelayedCallRoutine(_delay, std::move(_callback)));
}

// Both parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle once DelayedCall has returned.
platform::Routine Advertisement::DelayedCallRoutine(float delay, std::function<void()> callback) {
  co_await platform::WaitForSeconds{delay};
  if (callback) callback();
}

void Advertisement::AdsManagerDebug(const std::string& _value) const {
  if (debugEnableLog) platform::Log::Message("[EasyOrlumAdvertisement] " + _value);
}

void Advertisement::SendDesignEvent(const std::string& name) const {
  Analytics::CustomEvent(name);
}

}  // namespace VantoraTools::OrlumManager

namespace {

// Authored seconds that must not be negative (nor NaN): refused while the content is read, naming
// the file and the field.
template <class C, class T>
void RefuseNegative(platform::TypeBuilder<C>& type, T C::*member) {
  // Takes the field registered last, so RefuseNegative must directly follow the Field call for the
  // same member; otherwise it would wrap another field's reader.
  platform::FieldInfo& field = type.info().fields.back();
  auto read = std::move(field.fromJson);
  field.fromJson = [read = std::move(read), member](void* self, const platform::Json& value,
                                                   platform::LoadContext& context) {
    // The original reader runs first, and the check then looks at the value it stored in the
    // object.
    read(self, value, context);
    const double seconds = static_cast<double>(static_cast<const C*>(self)->*member);
    // Written as a negated comparison because every comparison with NaN is false, so NaN fails
    // here too. Zero and infinity pass.
    if (!(seconds >= 0))
      context.Fail("seconds must not be negative (read " +
                   VantoraTools::Core::ShortestText(static_cast<float>(seconds)) + ")");
  };
}

}  // namespace

THRONG_REFLECT(VantoraTools::OrlumManager::Advertisement, "VantoraTools.OrlumManager.Advertisement",
               platform::Behaviour) {
  using VantoraTools::OrlumManager::Advertisement;
  type.Field("showBannerAtStart", &Advertisement::showBannerAtStart);
  type.Field("showBannerAtStartDelay", &Advertisement::showBannerAtStartDelay);
  // Has to stay directly below its Field line, like the other RefuseNegative calls here.
  RefuseNegative(type, &Advertisement::showBannerAtStartDelay);
  type.Field("showBannerRetryEvery", &Advertisement::showBannerRetryEvery);
  RefuseNegative(type, &Advertisement::showBannerRetryEvery);
  // Has no check for negative values: with -1 the retry loop still makes its one retry and then
  // stops.
  type.Field("showBannerRetryMax", &Advertisement::showBannerRetryMax);
  type.Field("sendEvent", &Advertisement::sendEvent);
  type.Field("displayBackgroundForAds", &Advertisement::displayBackgroundForAds);
  // The authored fields are registered under their underscore names; the live copies made in Awake
  // are not registered.
  type.Field("_showAdsEvery", &Advertisement::_showAdsEvery);
  RefuseNegative(type, &Advertisement::_showAdsEvery);
  type.Field("_autoAdsEnable", &Advertisement::_autoAdsEnable);
  type.Field("_autoAdsEvery", &Advertisement::_autoAdsEvery);
  RefuseNegative(type, &Advertisement::_autoAdsEvery);
  type.Field("_autoAdsForceNoSleep", &Advertisement::_autoAdsForceNoSleep);
  type.Field("debugShowDebugger", &Advertisement::debugShowDebugger);
  // The default value lets a caller by name leave out _force, which then means an ordinary,
  // unforced show.
  type.Method("ShowBanner", &Advertisement::ShowBanner, {"_force"}, {platform::Json(false)});
  type.Method("HideBanner", &Advertisement::HideBanner);
  type.Method("SetAutoAds", &Advertisement::SetAutoAds, {"_value", "_placement"});
  type.Method("ProposeRewardedVideo", &Advertisement::ProposeRewardedVideo, {"_placement"});
}
