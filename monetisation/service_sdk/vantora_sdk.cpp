/*
 * Puts the service SDK into a run without any scene having to mention it. Loading the program
 * registers a start-up step; when the engine runs the steps, SetupSDK creates the persistent
 * objects, and the Awake of the component on the main one adds the managers and starts two of
 * them. The handles at the top of the file are the state all of this shares: Awake fills them and
 * the static accessors read them, so a caller has to allow for null until Awake has run.
 */
#include "monetisation/service_sdk/vantora_sdk.h"

#include "monetisation/service_sdk/advertisement/advertisement_manager.h"
#include "monetisation/service_sdk/analytics/analytics_manager.h"
#include "monetisation/service_sdk/analytics/apps_flyer_manager.h"
#include "monetisation/service_sdk/cross_promo/cross_promo_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/startup.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

namespace Vantora::OrlumSDK {

namespace {
platform::Handle<VantoraSDK> g_instance;
platform::Handle<Advertisement::AdvertisementManager> g_advertisement;
platform::Handle<Analytics::AnalyticsManager> g_analytics;
platform::Handle<CrossPromo::CrossPromoManager> g_crossPromo;
}  // namespace

VantoraSDK* VantoraSDK::Instance() {
  return g_instance.get();
}
Advertisement::AdvertisementManager* VantoraSDK::Advertisement() {
  return g_advertisement.get();
}
Analytics::AnalyticsManager* VantoraSDK::Analytics() {
  return g_analytics.get();
}
CrossPromo::CrossPromoManager* VantoraSDK::CrossPromo() {
  return g_crossPromo.get();
}

void VantoraSDK::Awake() {
  platform::SceneObject& object = gameObject();
  g_crossPromo = object.AddComponent<CrossPromo::CrossPromoManager>();
  g_advertisement = object.AddComponent<Advertisement::AdvertisementManager>();
  g_analytics = object.AddComponent<Analytics::AnalyticsManager>();
  // Published before Initialize runs, so code reached from there already gets this component and
  // its three managers from the accessors.
  g_instance = this;
  Initialize();
}

void VantoraSDK::Initialize() {
  // Each manager is fetched through its handle and skipped when that reads null. The
  // cross-promotion manager gets no call here.
  if (auto* advertisement = g_advertisement.get()) advertisement->Initialize();
  if (auto* analytics = g_analytics.get()) analytics->Initialize();
}

void SDKSetup::SetupSDK() {
  platform::Engine& engine = platform::engine();
  bool exists = false;
  // The visitor cannot stop the walk, so once a match is found the flag stays true through the
  // remaining objects.
  engine.ForEachObject(
      true, [&](platform::SceneObject& o) { exists = exists || o.name() == MainObjectName; });
  // Makes a repeated call harmless while the main object lives; the names of the other two objects
  // are not checked.
  if (exists) return;
  auto make = [&engine](const char* name) {
    platform::SceneObject* object = engine.CreateObject(name);
    engine.DontDestroyOnLoad(object);
    return object;
  };
  make(Internal::Analytics::AppsFlyerManager::kObjectName)
      ->AddComponent<Internal::Analytics::AppsFlyerManager>();
  make(MainObjectName)->AddComponent<VantoraSDK>();
  make(Analytics::GameAnalytics::kObjectName)->AddComponent<Analytics::GameAnalytics>();
}

namespace {
// After the singleton framework's steps (-200, -100): the SDK's objects may use its managers.
[[maybe_unused]] const bool g_registered =
    platform::RegisterStartupStep({"SDKSetup", 0, [](platform::Engine&) { SDKSetup::SetupSDK(); }});
}  // namespace

}  // namespace Vantora::OrlumSDK

THRONG_REFLECT(Vantora::OrlumSDK::VantoraSDK, "Vantora.OrlumSDK.VantoraSDK", platform::Behaviour) {}
