// The game-analytics service as the game reaches it: design events (a name and an optional
// value), progression events (a status, up to three names, an optional score) and advert
// events. Implementations: a JSON-lines file for runs, memory for tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json_lines_file.h"

namespace platform {

class Clock;

// Values are the service's own numbers.
enum class ProgressionStatus { Start = 1, Complete = 2, Fail = 3 };
enum class AdAction { Show = 2 };
enum class AdType { RewardedVideo = 2, Interstitial = 4, Banner = 6 };

std::string_view ProgressionStatusName(ProgressionStatus status);  // "Start", "Complete", "Fail"
std::string_view AdActionName(AdAction action);                    // "Show"
std::string_view AdTypeName(AdType type);  // "RewardedVideo", "Interstitial", "Banner"

// One event as sent; which fields mean something depends on `kind`.
struct AnalyticsEvent {
  enum class Kind { Design, Progression, Ad };
  Kind kind = Kind::Design;
  std::string name;                                     // design
  std::optional<float> value;                           // design
  ProgressionStatus status = ProgressionStatus::Start;  // progression
  std::vector<std::string> names;                       // progression: 1 to 3 hierarchy names
  std::optional<int32_t> score;                         // progression
  AdAction adAction = AdAction::Show;                   // ad
  AdType adType = AdType::Interstitial;                 // ad
  std::string adSdkName;                                // ad
  std::string adPlacement;                              // ad
};

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;

  void DesignEvent(std::string name, std::optional<float> value = std::nullopt);
  // Trailing empty names are left out: ("Level_0004") and ("Level_0004", "Part_0002").
  void ProgressionEvent(ProgressionStatus status, std::string p1, std::string p2 = "",
                        std::string p3 = "");
  void ProgressionEventWithScore(ProgressionStatus status, std::string p1, int32_t score);
  void AdEvent(AdAction action, AdType type, std::string sdkName, std::string placement);

 protected:
  virtual void Record(AnalyticsEvent event) = 0;
};

// Keeps every event in memory, in order.
class MemoryAnalyticsSink final : public AnalyticsSink {
 public:
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  void Clear() { events_.clear(); }

 protected:
  void Record(AnalyticsEvent event) override { events_.push_back(std::move(event)); }

 private:
  std::vector<AnalyticsEvent> events_;
};

// Appends each event to `file` as one JSON line, e.g.
//   {"kind":"design","name":"AppLaunch","value":3,"time":"2024-05-01T12:00:00.000Z"}
//   {"kind":"progression","status":"Start","names":["Level_0000"],"time":"..."}
//   {"kind":"ad","action":"Show","adType":"Interstitial","sdk":"default","placement":"default",...}
// The line is written with one append call, so lines never interleave or break; a damaged file
// found at the start is set aside and a new one started (platform/base/json_lines_file.h). A write
// that fails is dropped with a warning (once until writing works again). `now` gives the time of
// each event (the system clock when empty), e.g. a Clock's UtcNow; it is kept for the
// sink's lifetime.
class FileAnalyticsSink final : public AnalyticsSink {
 public:
  explicit FileAnalyticsSink(std::filesystem::path file,
                             std::function<std::chrono::system_clock::time_point()> now = {});
  // Times events with the clock's wall clock; the clock must outlive the sink.
  FileAnalyticsSink(std::filesystem::path file, const Clock& clock);

  const std::filesystem::path& file() const { return file_.file(); }

 protected:
  void Record(AnalyticsEvent event) override;

 private:
  JsonLinesFile file_;
  std::function<std::chrono::system_clock::time_point()> now_;
  bool lastWriteFailed_ = false;
};

// The JSON line FileAnalyticsSink writes for an event, without the newline.
std::string AnalyticsEventLine(const AnalyticsEvent& event, std::string_view isoTime);

}  // namespace platform
