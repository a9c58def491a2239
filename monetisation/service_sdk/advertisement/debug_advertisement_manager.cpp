/*
 * Plays adverts locally, with a screen copied from a template. Both full-screen kinds share one
 * helper, which starts the screen's timer and listens for its closing; the listener reports the
 * outcome and then destroys the copy. Banner calls switch the SDK front's backdrop and complete at
 * once.
 */
#include "monetisation/service_sdk/advertisement/debug_advertisement_manager.h"

#include <memory>
#include <utility>

#include "monetisation/service_sdk/advertisement/advertisement_manager.h"
#include "monetisation/service_sdk/debug_ads/debug_interstitial.h"
#include "monetisation/service_sdk/vantora_sdk.h"
#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/engine/engine.h"

namespace Vantora::Internal::Advertisement {

using DebugAds::DebugInterstitial;

void DebugAdvertisementManager::Initialize() {
  // Readiness is reported straight away, which releases banner requests waiting for the backend.
  SetInitialized(true);
  platform::Log::Message("Debug advertisement manager in use, nothing to initialize");
}

void DebugAdvertisementManager::ShowDebugScreen(float timer, bool rewarded,
                                                std::function<void(bool)> done) {
  auto* original = platform::Resources::Load<platform::Template>(kTemplate);
  platform::SceneObject* copy = original ? platform::Instantiate(*original) : nullptr;
  DebugInterstitial* screen = copy ? copy->GetComponent<DebugInterstitial>() : nullptr;
  if (!screen) {
    platform::Log::Error(std::string("[VantoraSDK] The debug advert screen \"") + kTemplate +
                         "\" cannot be shown; the advert ends unshown");
    if (copy) platform::engine().Destroy(copy);
    // The caller still gets an outcome, so code waiting for the advert to end can go on.
    if (done) done(false);
    return;
  }
  // A scene load while the advert is up must not take the screen (and the outcome) with it.
  platform::engine().DontDestroyOnLoad(copy);
  screen->Initialize(timer, rewarded ? DebugInterstitial::InterstitialDebugType::RewardedVideo
                                     : DebugInterstitial::InterstitialDebugType::Interstitial);
  // The listener has to remove itself, but its key is known only after Add returns. Sharing the
  // key lets the lambda read the value stored after it was built; a plain copy would keep the
  // default one.
  auto key = std::make_shared<platform::ListenerKey>();
  platform::Handle<DebugInterstitial> handle(screen);
  *key = screen->OnInterstitialClosed.Add([key, handle, done = std::move(done)](bool success) {
    DebugInterstitial* closed = handle.get();
    if (!closed) return;
    if (done) done(success);
    // Once removed, the listener cannot report a second outcome if the screen signals its closing
    // again. This comes before the destruction, as it still uses the screen.
    closed->OnInterstitialClosed.Remove(*key);
    platform::engine().Destroy(&closed->gameObject());
  });
}

void DebugAdvertisementManager::ShowInterstitial(std::function<void(bool)> onShown) {
  ShowDebugScreen(kInterstitialTimer, false, std::move(onShown));
}

void DebugAdvertisementManager::ShowRewardedVideo(std::function<void(bool)> onRewardedFinished) {
  ShowDebugScreen(kRewardedVideoTimer, true, std::move(onRewardedFinished));
}

void DebugAdvertisementManager::ShowBanner(std::function<void()> onShown) {
  // The front may be null; the backdrop is then left alone and the completion still runs.
  if (auto* front = OrlumSDK::VantoraSDK::Advertisement()) front->SetBannerDisplayed(true);
  if (onShown) onShown();
}

void DebugAdvertisementManager::HideBanner(std::function<void()> onHidden) {
  if (auto* front = OrlumSDK::VantoraSDK::Advertisement()) front->SetBannerDisplayed(false);
  if (onHidden) onHidden();
}

void DebugAdvertisementManager::ShowTestSuite() {
  platform::Log::Warning("Editor cannot show mediation test");
}

// The decision is ignored: the method only writes the log line and fetches nothing.
void DebugAdvertisementManager::RefreshUserConsent(bool) {
  platform::Log::Warning("Mediation GDPR updated, re-fetching Banners/Inters/Rewarded!");
}

}  // namespace Vantora::Internal::Advertisement
