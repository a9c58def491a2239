/*
 * Turns advert, install, session and ATT reports into named events with text key/value pairs and
 * sends them through the attribution client. Initialize takes the key from the settings of the
 * current platform and starts the client; the three advert reports then share SendAdvert. Sending
 * does not look at isInitialized_, so the order rests with the caller: the internal manager
 * initialises its clients before it makes the first install and session reports.
 */
#include "monetisation/service_sdk/analytics/apps_flyer_manager.h"

#include <map>

#include "monetisation/service_sdk/configuration/game_infos.h"
#include "monetisation/service_sdk/services/attribution_client.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"

namespace Vantora::Internal::Analytics {

AppsFlyerManager::AppsFlyerManager() : client_(std::make_unique<Services::AttributionClient>()) {}

// Defined here, where AttributionClient is a complete type; the header only forward-declares it,
// and unique_ptr needs the full type to delete it.
AppsFlyerManager::~AppsFlyerManager() = default;

void AppsFlyerManager::Initialize() {
  _configuration = VantoraInternal::ConfigurationObject();
  // Without a settings object the key keeps its old value, empty on a first call, and the client
  // is still started and marked initialised.
  if (_configuration) {
    _appsFlyerkey = _configuration->GetConfigurationForCurrentPlatform().AppsflyerApiKey;
    _iosAppId = _configuration->GetConfigurationForCurrentPlatform().AppsFlyerAppid;
  }
  // The application id is kept but not passed: the service finds the app by its key.
  client_->InitSDK(_appsFlyerkey, "");
  client_->StartSDK();
  isInitialized_ = true;
}

void AppsFlyerManager::SendAdvert(const std::string& eventName, const std::string& placement,
                                  const std::string& impressionData, const std::string& adUnit,
                                  const std::string& countryCode, const std::string& networkName) {
  std::map<std::string, std::string> values{{"af_placement", placement}};
  // Impression data decides whether any detail is sent. With it a banner event carries
  // af_placement "BANNER" plus revenue, ad unit, country and network; when it is empty only
  // af_placement goes out, even if the other arguments are filled.
  if (!impressionData.empty()) {
    values["af_revenue"] = impressionData;
    values["af_ad_unit_identifier"] = adUnit;
    values["af_country_code"] = countryCode;
    values["af_network_name"] = networkName;
  }
  client_->SendEvent(eventName, values);
}

void AppsFlyerManager::InterstitialShowed(const std::string& impressionData,
                                          const std::string& adUnit, const std::string& countryCode,
                                          const std::string& networkName) {
  SendAdvert("af_ads_watched", "INTERSTITIAL", impressionData, adUnit, countryCode, networkName);
}

void AppsFlyerManager::RewardVideoValidated(const std::string& impressionData,
                                            const std::string& adUnit,
                                            const std::string& countryCode,
                                            const std::string& networkName) {
  // Shares its event name with interstitials, so af_placement is what tells the two apart.
  SendAdvert("af_ads_watched", "REWARD_VIDEO", impressionData, adUnit, countryCode, networkName);
}

void AppsFlyerManager::BannerLoaded(const std::string& impressionData, const std::string& adUnit,
                                    const std::string& countryCode,
                                    const std::string& networkName) {
  SendAdvert("af_ads_banner_watched", "BANNER", impressionData, adUnit, countryCode, networkName);
}

void AppsFlyerManager::ApplicationInstalled() {
  // Has no guard against repeats; the internal manager's stored install mark keeps it to one call
  // per installation.
  client_->SendEvent("af_app_install2", {{"af_install", ""}});
}

void AppsFlyerManager::ApplicationSession() {
  client_->SendEvent("af_app_session", {{"af_session", ""}});
}

void AppsFlyerManager::SendAttResult(const std::string& eventName) {
  platform::Log::Message("Send ATT result to Appsflyer");
  // The event name is fixed here; the caller's eventName travels as the value of af_value.
  client_->SendEvent("af_optin_att2", {{"af_value", eventName}});
}

void AppsFlyerManager::LevelStarted(const std::string&) {
  platform::Log::Message(kNotUsed);
}
void AppsFlyerManager::LevelPassed(const std::string&, int32_t) {
  platform::Log::Message(kNotUsed);
}
void AppsFlyerManager::LevelFailed(const std::string&, int32_t) {
  platform::Log::Message(kNotUsed);
}
void AppsFlyerManager::CustomEvent(const std::string&) {
  platform::Log::Message(kNotUsed);
}
void AppsFlyerManager::CustomEvent(const std::string&, float) {
  platform::Log::Message(kNotUsed);
}

}  // namespace Vantora::Internal::Analytics

THRONG_REFLECT(Vantora::Internal::Analytics::AppsFlyerManager,
               "Vantora.Internal.Analytics.AppsFlyerManager", platform::Behaviour) {}
