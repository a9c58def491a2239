// VantoraInternal: the service SDK's run-wide parts, made when first used in an engine run (a new
// engine starts afresh) and kept for the rest of it. The settings are read first, so every part
// made after them sees them:
//   ConfigurationObject     "VantoraSettings" (GameInfos); null when missing or unusable
//   ConfigurationConstants  "VantoraConstants"; the defaults (30 s, 168 px) when missing
//   Analytics               the internal analytics manager (the clients' fan-out)
//   Advertisement           the internal advert manager, with the backend the run asks for
//                           (EngineConfig::ads "debug": the debug backend; otherwise none)
// A settings or constants file with faults is reported once per run, naming the file and field.
// Main thread only.
#pragma once

#include <memory>

namespace Vantora::Internal {

namespace Configuration {
class GameInfos;
class VantoraCustomConstants;
}  // namespace Configuration
namespace Analytics {
class AnalyticsManager;
}
namespace Advertisement {
class AdvertisementBase;
class AdvertisementManager;
}  // namespace Advertisement
namespace CrossPromo {
class CrossPromoManager;
}
namespace Services {
class SocialNetworkClient;
}

class VantoraInternal {
 public:
  VantoraInternal() = delete;

  static Analytics::AnalyticsManager& Analytics();
  static Advertisement::AdvertisementManager& Advertisement();
  static const Configuration::GameInfos* ConfigurationObject();
  static const Configuration::VantoraCustomConstants& ConfigurationConstants();
  // The cross-promotion service: this build carries none, so always null.
  static CrossPromo::CrossPromoManager* CrossPromo() { return nullptr; }
  // The social-network service's client, configured with the settings' application id.
  static Services::SocialNetworkClient& SocialNetwork();

  // Replaces the internal advert manager with a new one wrapping `backend` (null: none), for an
  // ad mediation platform's client or a test's. Call it before any advert is requested: requests
  // still running keep the manager they started on alive no longer.
  static void UseAdvertisementBackend(std::unique_ptr<Advertisement::AdvertisementBase> backend);

  static constexpr const char* kSettingsAsset = "VantoraSettings";
  static constexpr const char* kConstantsAsset = "VantoraConstants";
};

}  // namespace Vantora::Internal
