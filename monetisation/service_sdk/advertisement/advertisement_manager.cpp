/*
 * Relays advert requests to the internal advert manager and keeps a backdrop in step with the
 * banner. A banner request runs as a coroutine: it checks once per frame until the backend is
 * initialised, asks for the banner, and shows the backdrop from the completion callback. The other
 * requests are forwarded at once, without that wait.
 */
#include "monetisation/service_sdk/advertisement/advertisement_manager.h"

#include <utility>

#include "monetisation/service_sdk/advertisement/internal_advertisement_manager.h"
#include "monetisation/service_sdk/configuration/vantora_custom_constants.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace Vantora::OrlumSDK::Advertisement {

using Internal::VantoraInternal;

void AdvertisementManager::Awake() {
  auto* original = platform::Resources::Load<platform::Template>(kBannerTemplate);
  platform::SceneObject* backdrop = original ? platform::Instantiate(*original) : nullptr;
  // Both handles stay empty in this case; later banner calls still track the displayed flag but
  // have no object to switch.
  if (!backdrop) return;  // the content layer logged why
  platform::engine().DontDestroyOnLoad(backdrop);
  BannerBackground = backdrop;
  BannerBackroundImage = backdrop->GetComponentInChildren<platform::Image>();
  if (platform::Image* image = BannerBackroundImage.get())
    if (auto* rect = image->GetComponent<platform::RectTransform>())
      rect->SetSizeWithCurrentAnchors(
          platform::RectTransform::Axis::Vertical,
          static_cast<float>(VantoraInternal::ConfigurationConstants().BannerHeight));
  // Matches the initial false of _bannerDisplayed. If the backdrop stayed active,
  // SetBannerDisplayed(false) would see no change and leave it visible.
  backdrop->SetActive(false);
}

void AdvertisementManager::SetBannerDisplayed(bool value) {
  if (value == _bannerDisplayed) return;
  _bannerDisplayed = value;
  if (platform::SceneObject* backdrop = BannerBackground.get()) backdrop->SetActive(value);
}

void AdvertisementManager::Initialize() {
  VantoraInternal::Advertisement().Initialize();
}

bool AdvertisementManager::IsInterstitialAvailable() {
  return VantoraInternal::Advertisement().IsInterstitialAvailable();
}

bool AdvertisementManager::IsRewardedVideoAvailable() {
  return VantoraInternal::Advertisement().IsRewardedVideoAvailable();
}

void AdvertisementManager::ShowBanner(std::function<void()> onDone) {
  // The white is never applied, because colored is false; the backdrop keeps the colour it already
  // has.
  RequestBanner(false, platform::Color::white(), std::move(onDone));
}

void AdvertisementManager::ShowBanner(platform::Color bannerColor, std::function<void()> onDone) {
  RequestBanner(true, bannerColor, std::move(onDone));
}

void AdvertisementManager::RequestBanner(bool colored, platform::Color bannerColor,
                                         std::function<void()> onDone) {
  // The callbacks can run long after this call, so they hold a handle, which gives null once the
  // component is destroyed, where a raw pointer would dangle.
  platform::Handle<AdvertisementManager> self(this);
  StartCoroutine(WaitUntilInitialized([self, colored, bannerColor, onDone = std::move(onDone)] {
    VantoraInternal::Advertisement().ShowBanner([self, colored, bannerColor, onDone] {
      // The caller is told even if this component is gone. The handle is resolved only afterwards,
      // since onDone may itself destroy the component.
      if (onDone) onDone();
      AdvertisementManager* front = self.get();
      if (!front) return;
      if (colored)
        if (platform::Image* image = front->BannerBackroundImage.get()) image->color = bannerColor;
      front->SetBannerDisplayed(true);
    });
  }));
}

// Tests before waiting, so an initialised backend is used without skipping a frame. onDone is
// taken by value because it must live in the coroutine frame across the waits; a reference could
// dangle.
platform::Routine AdvertisementManager::WaitUntilInitialized(std::function<void()> onDone) {
  while (!VantoraInternal::Advertisement().IsSdkInitialized()) co_await platform::NextFrame{};
  if (onDone) onDone();
}

void AdvertisementManager::HideBanner() {
  VantoraInternal::Advertisement().HideBanner();
  // Done here and not in a completion, because the internal manager does not call the hide
  // callback.
  SetBannerDisplayed(false);
}

void AdvertisementManager::ShowInterstitial(std::function<void(bool)> onDone) {
  VantoraInternal::Advertisement().ShowInterstitial(std::move(onDone));
}

void AdvertisementManager::ShowRewardedVideo(std::function<void(bool)> rewardedFinished) {
  VantoraInternal::Advertisement().ShowRewardedVideo(std::move(rewardedFinished));
}

void AdvertisementManager::ShowTestSuite() {
  VantoraInternal::Advertisement().ShowTestSuite();
}

}  // namespace Vantora::OrlumSDK::Advertisement

THRONG_REFLECT(Vantora::OrlumSDK::Advertisement::AdvertisementManager,
               "Vantora.OrlumSDK.Advertisement.AdvertisementManager", platform::Behaviour) {}
