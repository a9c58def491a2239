/*
 * Builds the SDK's shared parts together at first use and hands out access to them. The accessors
 * go through Get(), which makes one Parts per engine run: settings and constants first, then the
 * client and managers. UseAdvertisementBackend is the one call that swaps a part afterwards.
 */
#include "monetisation/service_sdk/vantora_internal.h"

#include <memory>

#include "monetisation/service_sdk/advertisement/debug_advertisement_manager.h"
#include "monetisation/service_sdk/advertisement/internal_advertisement_manager.h"
#include "monetisation/service_sdk/analytics/internal_analytics_manager.h"
#include "monetisation/service_sdk/configuration/game_infos.h"
#include "monetisation/service_sdk/configuration/settings_file.h"
#include "monetisation/service_sdk/configuration/vantora_custom_constants.h"
#include "monetisation/service_sdk/services/social_network_client.h"
#include "platform/content/asset_database.h"
#include "platform/engine/engine.h"
#include "toolkit/core/design_patterns/engine_run.h"

namespace Vantora::Internal {

namespace {

// Once Get() has finished, only configuration may be null. Members are destroyed in reverse order,
// so the managers go before the settings.
struct Parts {
  std::unique_ptr<Configuration::GameInfos> configuration;
  std::unique_ptr<Configuration::VantoraCustomConstants> constants;
  std::unique_ptr<Services::SocialNetworkClient> socialNetwork;
  std::unique_ptr<Analytics::AnalyticsManager> analytics;
  std::unique_ptr<Advertisement::AdvertisementManager> advertisement;
};

VantoraTools::Core::DesignPatterns::Helpers::RunScoped<std::shared_ptr<Parts>> g_parts;

std::filesystem::path ResourceFile(const char* name) {
  return platform::Assets().FileOf(std::string("resources/") + name);
}

Parts& Get() {
  std::shared_ptr<Parts>& parts = g_parts.Get();
  if (parts) return *parts;
  // Stored in the run's slot before it is filled, so a nested call from one of the constructors
  // below gets this same object and does not start a second build. Parts further down are still
  // null at that moment, which makes the order below matter.
  parts = std::make_shared<Parts>();
  using namespace Configuration;

  auto settings = std::make_unique<GameInfos>();
  settings->SetName(VantoraInternal::kSettingsAsset);
  // Settings with some faulty fields are still kept. Any result but Read leaves configuration
  // null.
  if (ReadSettingsFields(*settings, ResourceFile(VantoraInternal::kSettingsAsset),
                         "the services run without identifiers") == SettingsFileResult::Read)
    parts->configuration = std::move(settings);

  parts->constants = std::make_unique<VantoraCustomConstants>();
  parts->constants->SetName(VantoraInternal::kConstantsAsset);
  // ConfigurationConstants dereferences this pointer untested, so it must never stay null: an
  // unusable file gives a fresh object with the defaults.
  if (ReadSettingsFields(*parts->constants, ResourceFile(VantoraInternal::kConstantsAsset),
                         "the defaults (30 s between interstitials, a 168 px banner) are "
                         "used") != SettingsFileResult::Read)
    parts->constants = std::make_unique<VantoraCustomConstants>();

  // Without settings the list stays empty, and the client then remains uninitialised after Init.
  // An empty id has the same effect, since the client removes it.
  std::vector<std::string> appIds;
  if (parts->configuration)
    appIds.push_back(parts->configuration->GetConfigurationForCurrentPlatform().FacebookAppId);
  parts->socialNetwork = std::make_unique<Services::SocialNetworkClient>(std::move(appIds));

  parts->analytics = std::make_unique<Analytics::AnalyticsManager>();
  // The manager is made in either case; outside the "debug" setting it gets a null backend.
  std::unique_ptr<Advertisement::AdvertisementBase> backend;
  if (platform::engine().config().ads == "debug")
    backend = std::make_unique<Advertisement::DebugAdvertisementManager>();
  parts->advertisement = std::make_unique<Advertisement::AdvertisementManager>(std::move(backend));
  return *parts;
}

}  // namespace

Analytics::AnalyticsManager& VantoraInternal::Analytics() {
  return *Get().analytics;
}

Advertisement::AdvertisementManager& VantoraInternal::Advertisement() {
  return *Get().advertisement;
}

// Callers must test for null, the mark of missing or unusable settings.
const Configuration::GameInfos* VantoraInternal::ConfigurationObject() {
  return Get().configuration.get();
}

const Configuration::VantoraCustomConstants& VantoraInternal::ConfigurationConstants() {
  return *Get().constants;
}

void VantoraInternal::UseAdvertisementBackend(
    std::unique_ptr<Advertisement::AdvertisementBase> backend) {
  // Get() builds the parts if this is the first use, so the settings are read before the new
  // manager is made. The assignment destroys the old manager, so references taken earlier from
  // Advertisement() must not be used again.
  Parts& parts = Get();
  parts.advertisement = std::make_unique<Advertisement::AdvertisementManager>(std::move(backend));
}

Services::SocialNetworkClient& VantoraInternal::SocialNetwork() {
  return *Get().socialNetwork;
}

}  // namespace Vantora::Internal
