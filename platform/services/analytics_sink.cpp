// Event building and the JSON-lines file sink.
#include "platform/services/analytics_sink.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/base/clock.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"

namespace platform {
namespace {

// The float's shortest decimal form read back as a double, so 0.1f is written 0.1 rather
// than 0.10000000149011612, and still reads back as the same float.
Json FloatJson(float value) {
  // JSON has no NaN or infinity, so such a value is written as null. The "value" key is still
  // there, which tells it apart from an event sent without a value.
  if (!std::isfinite(value)) return nullptr;
  // Floating-point to_chars is missing from some standard libraries (the browser build's).
  char text[32];
  // Nine significant digits are enough to tell any two floats apart, so the loop finds a match by
  // its last round at the latest. 0.1f stops at one digit with "0.1"; 16777216 needs eight,
  // because seven digits give 16777220, which is another float.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    // The text is read back with strtof and compared as a float; comparing as a double would
    // reject "0.1" for 0.1f.
    if (std::strtof(text, nullptr) == value) break;
  }
  // Read as a double this time, since the JSON number is stored as one and would otherwise carry
  // the float's extra digits.
  return std::strtod(text, nullptr);
}

}  // namespace

std::string_view ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

std::string_view AdActionName(AdAction action) {
  return action == AdAction::Show ? "Show" : "Unknown";
}

std::string_view AdTypeName(AdType type) {
  switch (type) {
    case AdType::RewardedVideo:
      return "RewardedVideo";
    case AdType::Interstitial:
      return "Interstitial";
    case AdType::Banner:
      return "Banner";
  }
  return "Unknown";
}

void AnalyticsSink::DesignEvent(std::string name, std::optional<float> value) {
  AnalyticsEvent event;
  event.kind = AnalyticsEvent::Kind::Design;
  event.name = std::move(name);
  event.value = value;
  Record(std::move(event));
}

void AnalyticsSink::ProgressionEvent(ProgressionStatus status, std::string p1, std::string p2,
                                     std::string p3) {
  AnalyticsEvent event;
  event.kind = AnalyticsEvent::Kind::Progression;
  event.status = status;
  event.names.push_back(std::move(p1));
  // An empty p2 is kept when p3 is given, so that p3 stays in third place: ("A", "", "C") sends
  // three names, ("A", "", "") sends one. p1 is sent even when it is empty.
  if (!p2.empty() || !p3.empty()) event.names.push_back(std::move(p2));
  if (!p3.empty()) event.names.push_back(std::move(p3));
  Record(std::move(event));
}

void AnalyticsSink::ProgressionEventWithScore(ProgressionStatus status, std::string p1,
                                              int32_t score) {
  AnalyticsEvent event;
  event.kind = AnalyticsEvent::Kind::Progression;
  event.status = status;
  event.names.push_back(std::move(p1));
  // A score of 0 counts as set and is written, because AnalyticsEventLine tests whether the
  // optional holds a value and not the value itself.
  event.score = score;
  Record(std::move(event));
}

void AnalyticsSink::AdEvent(AdAction action, AdType type, std::string sdkName,
                            std::string placement) {
  AnalyticsEvent event;
  event.kind = AnalyticsEvent::Kind::Ad;
  event.adAction = action;
  event.adType = type;
  event.adSdkName = std::move(sdkName);
  event.adPlacement = std::move(placement);
  Record(std::move(event));
}

// Writes just the fields that belong to the event's kind, so leftovers in the others never reach
// the file. The key names and the kind and status words are what readers of the file match on, so
// changing one also cuts off files already written.
std::string AnalyticsEventLine(const AnalyticsEvent& event, std::string_view isoTime) {
  Json line = Json::object();
  switch (event.kind) {
    case AnalyticsEvent::Kind::Design:
      line["kind"] = "design";
      line["name"] = event.name;
      if (event.value) line["value"] = FloatJson(*event.value);
      break;
    case AnalyticsEvent::Kind::Progression:
      line["kind"] = "progression";
      line["status"] = ProgressionStatusName(event.status);
      line["names"] = event.names;
      if (event.score) line["score"] = *event.score;
      break;
    case AnalyticsEvent::Kind::Ad:
      line["kind"] = "ad";
      line["action"] = AdActionName(event.adAction);
      line["adType"] = AdTypeName(event.adType);
      line["sdk"] = event.adSdkName;
      line["placement"] = event.adPlacement;
      break;
  }
  line["time"] = isoTime;
  // An indent of -1 keeps the object on one line, as the JSON-lines format needs. Bytes that are
  // not valid UTF-8 become the replacement character; the default handler would throw out of
  // Record instead.
  return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path file,
                                     std::function<std::chrono::system_clock::time_point()> now)
    : file_(std::move(file)), now_(std::move(now)) {}

// The lambda holds a reference to the clock and reads it at each event, not once at construction.
FileAnalyticsSink::FileAnalyticsSink(std::filesystem::path file, const Clock& clock)
    : FileAnalyticsSink(std::move(file), [&clock] { return clock.UtcNow(); }) {}

void FileAnalyticsSink::Record(AnalyticsEvent event) {
  // An empty function must not be called, as it would throw, so the system clock steps in.
  const auto time = now_ ? now_() : std::chrono::system_clock::now();
  std::string failure;
  if (!file_.Append(AnalyticsEventLine(event, FormatUtcIso8601(time)), failure)) {
    // Warns only on the first of a run of failures: three failed writes, a good one and another
    // failure give two warnings.
    if (!lastWriteFailed_) {
      Log::Warning("[Analytics] Event dropped, " + file_.file().generic_string() + ": " + failure);
    }
    lastWriteFailed_ = true;
    return;
  }
  lastWriteFailed_ = false;
}

}  // namespace platform
