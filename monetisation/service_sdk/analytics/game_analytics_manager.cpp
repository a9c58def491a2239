/*
 * Translates the SDK's reports into the analytics service's advert, design and progression events.
 * Initialize hands the two keys to the client, and the reports after it are single calls on that
 * client. The install and launch reports also depend on stored settings, which carry the
 * first-launch flag and the launch count from one run to the next.
 */
#include "monetisation/service_sdk/analytics/game_analytics_manager.h"

#include <limits>

#include "monetisation/service_sdk/configuration/game_infos.h"
#include "monetisation/service_sdk/services/game_analytics_client.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "platform/engine/engine.h"
#include "platform/services/stored_settings.h"

namespace Vantora::Internal::Analytics {

using platform::AdAction;
using platform::AdType;
using platform::ProgressionStatus;

GameAnalyticsManager::GameAnalyticsManager()
    : client_(std::make_unique<Services::GameAnalyticsClient>()) {}

GameAnalyticsManager::~GameAnalyticsManager() = default;

void GameAnalyticsManager::Initialize() {
  std::string gameKey, secretKey;
  // With no settings object both keys stay empty, and the client is initialised with them all the
  // same.
  if (const Configuration::GameInfos* settings = VantoraInternal::ConfigurationObject()) {
    const Configuration::GameConfiguration& c = settings->GetConfigurationForCurrentPlatform();
    gameKey = c.GameAnalyticsGameKey;
    secretKey = c.GameAnalyticsSecretKey;
  }
  client_->Initialize(gameKey, secretKey);
  isInitialized_ = true;
}

void GameAnalyticsManager::InterstitialShowed(const std::string&, const std::string&,
                                              const std::string&, const std::string&) {
  // The impression details are dropped: the three advert reports differ only in their AdType, and
  // both text arguments are always "default".
  client_->NewAdEvent(AdAction::Show, AdType::Interstitial, "default", "default");
}

void GameAnalyticsManager::RewardVideoValidated(const std::string&, const std::string&,
                                                const std::string&, const std::string&) {
  client_->NewAdEvent(AdAction::Show, AdType::RewardedVideo, "default", "default");
}

void GameAnalyticsManager::BannerLoaded(const std::string&, const std::string&, const std::string&,
                                        const std::string&) {
  client_->NewAdEvent(AdAction::Show, AdType::Banner, "default", "default");
}

void GameAnalyticsManager::ApplicationInstalled() {
  platform::StoredSettings& settings = platform::engine().settings();
  // A missing flag reads as 1, so a fresh installation counts as a first launch. This guard is
  // separate from the internal manager's install mark, so a repeated call still sends nothing once
  // the flag is 0.
  if (settings.GetInt(kFirstLaunchKey, 1) != 1) return;
  client_->NewDesignEvent("FirstAppLaunch");
  settings.SetInt(kFirstLaunchKey, 0);
}

void GameAnalyticsManager::ApplicationSession() {
  platform::StoredSettings& settings = platform::engine().settings();
  const int32_t previous = settings.GetInt(kSessionCountKey, 0);
  // Counts this launch before reporting it: a stored 4 is sent and saved as 5, and a missing count
  // gives 1. At 2147483647 the count stays put, because adding one would overflow a signed
  // integer.
  const int32_t n = previous < std::numeric_limits<int32_t>::max() ? previous + 1 : previous;
  client_->NewDesignEvent("AppLaunch", static_cast<float>(n));
  settings.SetInt(kSessionCountKey, n);
}

void GameAnalyticsManager::LevelStarted(const std::string& levelName) {
  // A start carries no score; the complete and fail events below pass one.
  client_->NewProgressionEvent(ProgressionStatus::Start, levelName);
}

void GameAnalyticsManager::LevelPassed(const std::string& levelName, int32_t score) {
  client_->NewProgressionEvent(ProgressionStatus::Complete, levelName, score);
}

void GameAnalyticsManager::LevelFailed(const std::string& levelName, int32_t score) {
  client_->NewProgressionEvent(ProgressionStatus::Fail, levelName, score);
}

void GameAnalyticsManager::CustomEvent(const std::string& eventName) {
  client_->NewDesignEvent(eventName);
}

void GameAnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
  client_->NewDesignEvent(eventName, eventValue);
}

}  // namespace Vantora::Internal::Analytics
