// The service SDK's public advert front (VantoraSDK::Advertisement()), a component on the SDK's
// persistent object. It forwards every request to the internal advert manager
// (VantoraInternal::Advertisement()), waits for the backend to be ready before each banner
// request, and owns the banner backdrop: a copy of the "BannerBackground" template
// (assets/resources/BannerBackground.json) kept across scene loads, as tall as the constants'
// BannerHeight, visible exactly while BannerDisplayed is true.
//
// Completions are called on the main thread, at most once each, and only when given. This is the
// one advert entry the game's advert pacing calls.
#pragma once

#include <functional>

#include "platform/base/color.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {
class Image;
class SceneObject;
}  // namespace platform

namespace Vantora::OrlumSDK::Advertisement {

class AdvertisementManager : public platform::Behaviour {
 public:
  static constexpr const char* kBannerTemplate = "BannerBackground";

  void Initialize();
  bool IsInterstitialAvailable();
  bool IsRewardedVideoAvailable();
  // Once the backend is ready: the backend's banner; when it is shown, onDone, then the backdrop.
  void ShowBanner(std::function<void()> onDone = {});
  // The same, with the backdrop turned `bannerColor` after onDone and before it shows.
  void ShowBanner(platform::Color bannerColor, std::function<void()> onDone = {});
  // The backend hides its banner; the backdrop goes at once.
  void HideBanner();
  // onDone(true) when the interstitial was shown.
  void ShowInterstitial(std::function<void(bool)> onDone = {});
  // rewardedFinished(true) when the reward was earned.
  void ShowRewardedVideo(std::function<void(bool)> rewardedFinished = {});
  void ShowTestSuite();

  bool BannerDisplayed() const { return _bannerDisplayed; }
  // Shows or hides the backdrop when the value changes; the same value does nothing.
  void SetBannerDisplayed(bool value);

  // The backdrop object and its image; null when the template could not be copied.
  platform::SceneObject* bannerBackground() const { return BannerBackground.get(); }
  platform::Image* bannerBackgroundImage() const { return BannerBackroundImage.get(); }

 protected:
  // Copies the backdrop, sizes it and hides it.
  void Awake() override;

 private:
  platform::Routine WaitUntilInitialized(std::function<void()> onDone);
  void RequestBanner(bool colored, platform::Color bannerColor, std::function<void()> onDone);

  bool _bannerDisplayed = false;
  platform::Handle<platform::SceneObject> BannerBackground;
  platform::Handle<platform::Image> BannerBackroundImage;
};

}  // namespace Vantora::OrlumSDK::Advertisement
