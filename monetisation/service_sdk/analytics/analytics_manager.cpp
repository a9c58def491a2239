/*
 * Passes the game's level and custom reports unchanged to the internal manager behind
 * VantoraInternal::Analytics(), which repeats them to the services' clients. The component keeps
 * no state and does not check that start-up has run: a report made before Initialize reaches only
 * the client that the internal manager lists in its constructor. The last lines register both
 * components with the reflection registry by name.
 */
#include "monetisation/service_sdk/analytics/analytics_manager.h"

#include "monetisation/service_sdk/analytics/game_analytics_manager.h"
#include "monetisation/service_sdk/analytics/internal_analytics_manager.h"
#include "monetisation/service_sdk/services/game_analytics_client.h"
#include "monetisation/service_sdk/vantora_internal.h"
#include "platform/reflection/type_registry.h"

namespace Vantora::OrlumSDK::Analytics {

using Internal::VantoraInternal;

void AnalyticsManager::Initialize() {
  VantoraInternal::Analytics().Initialize();
}

void AnalyticsManager::LevelStarted(const std::string& levelName) {
  VantoraInternal::Analytics().LevelStarted(levelName);
}

void AnalyticsManager::LevelPassed(const std::string& levelName, int32_t score) {
  VantoraInternal::Analytics().LevelPassed(levelName, score);
}

void AnalyticsManager::LevelFailed(const std::string& levelName, int32_t score) {
  VantoraInternal::Analytics().LevelFailed(levelName, score);
}

void AnalyticsManager::CustomEvent(const std::string& eventName) {
  VantoraInternal::Analytics().CustomEvent(eventName);
}

void AnalyticsManager::CustomEvent(const std::string& eventName, float eventValue) {
  VantoraInternal::Analytics().CustomEvent(eventName, eventValue);
}

// Goes past the fan-out to the one client concerned, because closing a session is not part of
// IAnalyticsManager.
void GameAnalytics::OnApplicationQuit() {
  VantoraInternal::Analytics().gameAnalyticsManager().client().EndSession();
}

}  // namespace Vantora::OrlumSDK::Analytics

THRONG_REFLECT(Vantora::OrlumSDK::Analytics::AnalyticsManager,
               "Vantora.OrlumSDK.Analytics.AnalyticsManager", platform::Behaviour) {}
THRONG_REFLECT(Vantora::OrlumSDK::Analytics::GameAnalytics, "GameAnalytics", platform::Behaviour) {}
