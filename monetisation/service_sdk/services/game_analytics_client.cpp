/*
 * Turns design, progression and advert calls into analytics events and appends each as one line.
 * The New... methods fill in only what belongs to their kind and hand the event to Send, which
 * adds the UTC time and writes it. The initialize and sessionEnd lines skip Send and get their
 * time from ServiceEventFile::Write.
 */
#include "monetisation/service_sdk/services/game_analytics_client.h"

#include "platform/base/clock.h"
#include "platform/engine/engine.h"

namespace Vantora::Internal::Services {

GameAnalyticsClient::GameAnalyticsClient() : file_(kFileName) {}

void GameAnalyticsClient::Initialize(const std::string& gameKey, const std::string& secretKey) {
  initialized_ = true;
  // Records only whether each key is non-empty; the keys themselves are not kept.
  file_.Write({{"kind", "initialize"},
               {"gameKeyConfigured", !gameKey.empty()},
               {"secretKeyConfigured", !secretKey.empty()}});
}

void GameAnalyticsClient::Send(const platform::AnalyticsEvent& event) {
  // The line made here already holds its time, so it goes to WriteText; Write would add a time
  // itself.
  file_.WriteText(platform::AnalyticsEventLine(
      event, platform::FormatUtcIso8601(platform::engine().clock().UtcNow())));
}

void GameAnalyticsClient::NewDesignEvent(std::string eventName, std::optional<float> value) {
  platform::AnalyticsEvent event;
  event.kind = platform::AnalyticsEvent::Kind::Design;
  event.name = std::move(eventName);
  // Stays empty when the caller gave no value, which keeps "no value" apart from 0.
  event.value = value;
  Send(event);
}

void GameAnalyticsClient::NewProgressionEvent(platform::ProgressionStatus status,
                                              std::string levelName, std::optional<int32_t> score) {
  platform::AnalyticsEvent event;
  event.kind = platform::AnalyticsEvent::Kind::Progression;
  event.status = status;
  event.names.push_back(std::move(levelName));
  event.score = score;
  Send(event);
}

void GameAnalyticsClient::NewAdEvent(platform::AdAction action, platform::AdType type,
                                     std::string sdkName, std::string placement) {
  platform::AnalyticsEvent event;
  event.kind = platform::AnalyticsEvent::Kind::Ad;
  event.adAction = action;
  event.adType = type;
  event.adSdkName = std::move(sdkName);
  event.adPlacement = std::move(placement);
  Send(event);
}

void GameAnalyticsClient::EndSession() {
  // Without an earlier Initialize nothing is written, so a sessionEnd line has an initialize line
  // before it.
  if (initialized_) file_.Write({{"kind", "sessionEnd"}});
}

}  // namespace Vantora::Internal::Services
