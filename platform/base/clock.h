// The one clock of a run: frame time, the game clock (scaled by timeScale), the unscaled
// clock, the physics clock and the wall clock. The frame loop owns it and advances it; tests
// step it by hand and replace or shift its wall clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// A local date and time, broken down.
struct LocalDateTime {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;    // 1-31
  int hour = 0;   // 0-23
  int minute = 0;
  int second = 0;  // 0-60 (a leap second)
  int millisecond = 0;
};

class Clock {
 public:
  using WallTime = std::chrono::system_clock::time_point;

  // ----- Settings (read at the next Advance / AdvanceFixed) -----
  float timeScale = 1.0f;            // game clock speed; 0 (or below) pauses it
  float fixedDeltaTime = 0.02f;      // length of one physics step
  float maximumDeltaTime = 0.3333f;  // longest frame the game clock will take in one step

  // ----- Frame stepping (the frame loop calls these) -----
  // Starts a new frame that lasted `unscaledDelta` real seconds (negative or NaN counts as 0).
  void Advance(float unscaledDelta);
  // One physics step: fixedTime advances by fixedDeltaTime.
  void AdvanceFixed();

  // ----- Frame readings (valid for the current frame) -----
  float deltaTime() const { return deltaTime_; }  // min(unscaled, maximumDeltaTime) * timeScale
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float time() const { return static_cast<float>(time_); }  // sum of deltaTime
  float unscaledTime() const { return static_cast<float>(unscaledTime_); }
  float realtimeSinceStartup() const { return static_cast<float>(unscaledTime_); }
  float fixedTime() const { return static_cast<float>(fixedTime_); }
  int64_t frameCount() const { return frameCount_; }  // frames begun by Advance

  // ----- Wall clock -----
  WallTime UtcNow() const;
  LocalDateTime LocalNow() const;  // UtcNow() in the process's time zone
  int64_t UnixSeconds() const;     // whole seconds since 1970-01-01 UTC, rounded down

  // Replaces the wall-clock source (system_clock::now by default); an empty function
  // restores it. The source is kept for the clock's lifetime.
  void SetWallClockSource(std::function<WallTime()> source);
  // Shifts every later wall-clock reading by `seconds` (may be negative); shifts add up.
  void JumpWall(double seconds);

 private:
  // Sums are kept in double so long runs do not drift; readings are float.
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  int64_t frameCount_ = 0;

  std::function<WallTime()> wallSource_;
  std::chrono::system_clock::duration wallOffset_{0};
};

// "2024-05-01T12:34:56.789Z" for a wall-clock time.
std::string FormatUtcIso8601(Clock::WallTime time);

}  // namespace platform
