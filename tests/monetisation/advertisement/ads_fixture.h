// Shared by the advert pacing tests: a program start (the service SDK set up) with a backend whose
// adverts end only when the test says so, a touch handler, and an Advertisement made with the
// values a test chooses. Frames move the game clock only; the wall clock moves with JumpWall, so
// the two clocks of the pacing are driven apart.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monetisation/advertisement/advertisement.h"
#include "monetisation/advertisement/loading_ads_background.h"
#include "monetisation/service_sdk/advertisement/advertisement_base.h"
#include "monetisation/service_sdk/advertisement/internal_advertisement_manager.h"
#include "monetisation/service_sdk/sdk_fixture.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "platform/base/clock.h"
#include "platform/display/screen.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"
#include "platform/scene/scene_object.h"
#include "toolkit/touch_input/touch_input_handler.h"
#include "toolkit/touch_input/touch_manager_settings.h"

namespace ads_test {

// A mediation backend under the test's control: availability by flag, adverts that end when
// Finish* is called, a banner shown at once.
class HeldBackend final : public Vantora::Internal::Advertisement::AdvertisementBase {
 public:
  void Initialize() override { SetInitialized(true); }
  bool IsInterstitialAvailable() override { return interstitialAvailable; }
  void ShowInterstitial(std::function<void(bool)> onShown) override {
    ++interstitialsShown;
    interstitial = std::move(onShown);
  }
  bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
  void ShowRewardedVideo(std::function<void(bool)> done) override {
    ++rewardedShown;
    rewarded = std::move(done);
  }
  void ShowBanner(std::function<void()> onShown) override {
    ++bannersShown;
    if (onShown) onShown();
  }
  void HideBanner(std::function<void()>) override { ++bannersHidden; }
  void ShowTestSuite() override {}
  void RefreshUserConsent(bool) override {}

  void FinishInterstitial(bool shown = true) {
    auto done = std::move(interstitial);
    interstitial = nullptr;
    if (done) done(shown);
  }
  void FinishRewarded(bool earned) {
    auto done = std::move(rewarded);
    rewarded = nullptr;
    if (done) done(earned);
  }

  bool interstitialAvailable = true;
  bool rewardedAvailable = true;
  int interstitialsShown = 0;
  int rewardedShown = 0;
  int bannersShown = 0;
  int bannersHidden = 0;
  std::function<void(bool)> interstitial;
  std::function<void(bool)> rewarded;
};

class AdsTest : public sdk_test::SdkTest {
 protected:
  using Advertisement = VantoraTools::OrlumManager::Advertisement;
  using LoadingAdsBackground = VantoraTools::OrlumManager::Advertisements::LoadingAdsBackground;
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    Launch();
    engine->screen().SetResolution(1080, 1920);
    auto owned = std::make_unique<HeldBackend>();
    backend = owned.get();
    Vantora::Internal::VantoraInternal::UseAdvertisementBackend(std::move(owned));
    Vantora::Internal::VantoraInternal::Advertisement().Initialize();
    platform::SceneObject* input = engine->CreateObject("TouchInputHandler");
    input->SetActive(false);
    auto* handler = input->AddComponent<VantoraTools::TouchInput::TouchInputHandler>();
    handler->Settings = &touchSettings;
    handler->autoEnabledOnStart = true;
    input->SetActive(true);
  }

  // An Advertisement with an inactive overlay below it; `edit` sets authored values before its
  // creation step runs. Not initialised.
  Advertisement& Make(const std::function<void(Advertisement&)>& edit = {}) {
    platform::SceneObject* object = engine->CreateObject("Advertisement");
    object->SetActive(false);
    auto* ads = object->AddComponent<Advertisement>();
    ads->showBannerAtStart = false;
    if (edit) edit(*ads);
    platform::SceneObject* overlay = engine->CreateObject("LoadingAdsBackground");
    overlay->transform().SetParent(&object->transform());
    overlay->AddComponent<LoadingAdsBackground>();
    overlay->SetActive(false);
    object->SetActive(true);
    return *ads;
  }
  // Made, initialised, and one frame run so that availability has been polled.
  Advertisement& Ready(const std::function<void(Advertisement&)>& edit = {}) {
    Advertisement& ads = Make(edit);
    ads.Initialize();
    Frames(1);
    return ads;
  }

  // Frames of game time only; the wall clock stands still.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->Step(kFrame);
  }
  void GameSeconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

  // The design events sent since the last call, by name.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (size_t i = seen_; i < sinkEvents->events().size(); ++i)
      if (sinkEvents->events()[i].kind == platform::AnalyticsEvent::Kind::Design)
        out.push_back(sinkEvents->events()[i].name);
    seen_ = sinkEvents->events().size();
    return out;
  }
  // The plain log lines of the advert pacing (those starting with '[' and naming an advert kind)
  // since the last call.
  std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (size_t i = logSeen_; i < log.lines().size(); ++i) {
      const std::string& m = log.lines()[i].message;
      if (m.rfind("[Banner]", 0) == 0 || m.rfind("[Interstitial]", 0) == 0 ||
          m.rfind("[Rewarded]", 0) == 0)
        out.push_back(m);
    }
    logSeen_ = log.lines().size();
    return out;
  }
  void Forget() {
    Sent();
    Lines();
  }

  LoadingAdsBackground* Overlay(Advertisement& ads) { return ads.loadingAdsBackground.get(); }
  bool OverlayShown(Advertisement& ads) {
    return Overlay(ads) && Overlay(ads)->gameObject().activeSelf();
  }

  void Touch(float atGameSeconds) {
    const float t = engine->clock().time() + atGameSeconds;
    engine->input().SetSource(platform::ScriptedInputSource::Parse(
        std::to_string(t) + " down 0.5 0.5\n" + std::to_string(t + 0.05f) + " up 0.5 0.5\n",
        "touch.txt"));
  }

  HeldBackend* backend = nullptr;
  VantoraTools::TouchInput::TouchManagerSettings touchSettings;

 private:
  size_t seen_ = 0;
  size_t logSeen_ = 0;
};

}  // namespace ads_test
