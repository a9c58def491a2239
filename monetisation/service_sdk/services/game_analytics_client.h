// The game-analytics service's client as the SDK reaches it, here a local one: design,
// progression and advert events appended to gameanalytics.jsonl in the data folder, in the same
// line format as the engine's analytics sink (platform/services/analytics_sink.h), after one
// "initialize" line. The level analytics of the game still go to the engine's sink.
//
//   {"kind":"initialize","gameKeyConfigured":true,"secretKeyConfigured":true,"time":"..."}
//   {"kind":"design","name":"AppLaunch","value":3,"time":"..."}
//
// VantoraInternal owns the one client of an engine run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "monetisation/service_sdk/services/service_event_file.h"
#include "platform/services/analytics_sink.h"

namespace Vantora::Internal::Services {

class GameAnalyticsClient {
 public:
  static constexpr const char* kFileName = "gameanalytics.jsonl";

  GameAnalyticsClient();

  // Starts the client with the game's keys; the keys are used, never written.
  void Initialize(const std::string& gameKey, const std::string& secretKey);
  bool IsInitialized() const { return initialized_; }

  void NewDesignEvent(std::string eventName, std::optional<float> value = std::nullopt);
  void NewProgressionEvent(platform::ProgressionStatus status, std::string levelName,
                           std::optional<int32_t> score = std::nullopt);
  void NewAdEvent(platform::AdAction action, platform::AdType type, std::string sdkName,
                  std::string placement);
  // The session's end, when the application quits.
  void EndSession();

 private:
  void Send(const platform::AnalyticsEvent& event);

  ServiceEventFile file_;
  bool initialized_ = false;
};

}  // namespace Vantora::Internal::Services
