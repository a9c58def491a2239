// Frame-time accumulation and the replaceable wall clock.
#include "platform/base/clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

namespace platform {
namespace {

// Splits a time point into whole seconds (rounded down) and the milliseconds past them.
void SplitSeconds(Clock::WallTime time, std::time_t* seconds, int* milliseconds) {
  const auto sinceEpoch = time.time_since_epoch();
  // Rounding down keeps the milliseconds in 0..999 even before 1970: -1.5 s becomes -2 s and 500
  // ms, where truncation would give -1 s and -500 ms.
  auto whole = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
  *seconds = static_cast<std::time_t>(whole.count());
  *milliseconds = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch - whole).count());
}

}  // namespace

void Clock::Advance(float unscaledDelta) {
  // NaN fails the comparison and becomes 0 too.
  const float delta = unscaledDelta > 0.0f ? unscaledDelta : 0.0f;
  // Only the game clock is capped. After a 1 s frame at timeScale 2 it advances 0.3333 * 2 =
  // 0.6666 s, while the unscaled clock advances the full second. A negative or NaN maximum ends up
  // as 0 and stops the game clock.
  const float capped = delta < maximumDeltaTime ? delta : std::fmax(maximumDeltaTime, 0.0f);
  unscaledDeltaTime_ = delta;
  // A negative or NaN scale would run the game clock backwards: it stops it instead.
  deltaTime_ = capped * std::fmax(timeScale, 0.0f);
  unscaledTime_ += static_cast<double>(unscaledDeltaTime_);
  time_ += static_cast<double>(deltaTime_);
  ++frameCount_;
}

void Clock::AdvanceFixed() {
  fixedTime_ += static_cast<double>(fixedDeltaTime);
}

Clock::WallTime Clock::UtcNow() const {
  const WallTime now = wallSource_ ? wallSource_() : std::chrono::system_clock::now();
  // The offset applies to a replaced source as well, so jumps made earlier stay in force when the
  // source changes.
  return now + wallOffset_;
}

LocalDateTime Clock::LocalNow() const {
  std::time_t seconds;
  int milliseconds;
  SplitSeconds(UtcNow(), &seconds, &milliseconds);
  std::tm parts{};
  localtime_r(&seconds, &parts);
  // std::tm counts years from 1900 and months from 0, hence the two corrections.
  return LocalDateTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                       parts.tm_min,         parts.tm_sec,     milliseconds};
}

int64_t Clock::UnixSeconds() const {
  // Floor instead of a cast, so times before 1970 round down too: -0.5 s gives -1, not 0.
  return std::chrono::floor<std::chrono::seconds>(UtcNow().time_since_epoch()).count();
}

void Clock::SetWallClockSource(std::function<WallTime()> source) {
  wallSource_ = std::move(source);
}

void Clock::JumpWall(double seconds) {
  wallOffset_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(seconds));
}

std::string FormatUtcIso8601(Clock::WallTime time) {
  std::time_t seconds;
  int milliseconds;
  SplitSeconds(time, &seconds, &milliseconds);
  std::tm parts{};
  // Converts in UTC whatever the process's time zone, which is what the closing Z in the text
  // promises.
  gmtime_r(&seconds, &parts);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                milliseconds);
  return text;
}

}  // namespace platform
