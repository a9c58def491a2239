// Frame stepping, scaling and clamping, drift-free sums, and the replaceable wall clock.
#include "platform/base/clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(ClockTest, FramesScaleClampAndSum) {
  struct Step {
    float unscaled;
    float timeScale;
    float delta;          // expected deltaTime
    float unscaledDelta;  // expected unscaledDeltaTime
  };
  const Step steps[] = {
      {0.02f, 1.0f, 0.02f, 0.02f},
      {0.02f, 0.5f, 0.01f, 0.02f},
      {0.02f, 0.0f, 0.0f, 0.02f},   // paused game clock, real time goes on
      {1.5f, 1.0f, 0.3333f, 1.5f},  // a long frame is capped for the game clock only
      {1.5f, 2.0f, 0.6666f, 1.5f},  // the cap applies before the scale
      {-0.1f, 1.0f, 0.0f, 0.0f},    // a clock going backwards counts as no time
      {NAN, 1.0f, 0.0f, 0.0f},
      {0.02f, -1.0f, 0.0f, 0.02f},  // a negative scale stops the game clock
  };
  Clock clock;
  double time = 0, unscaled = 0;
  int frame = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(++frame);
    clock.timeScale = s.timeScale;
    clock.Advance(s.unscaled);
    time += s.delta;
    unscaled += s.unscaledDelta;
    EXPECT_FLOAT_EQ(clock.deltaTime(), s.delta);
    EXPECT_FLOAT_EQ(clock.unscaledDeltaTime(), s.unscaledDelta);
    EXPECT_FLOAT_EQ(clock.time(), static_cast<float>(time));
    EXPECT_FLOAT_EQ(clock.unscaledTime(), static_cast<float>(unscaled));
    EXPECT_EQ(clock.realtimeSinceStartup(), clock.unscaledTime());
    EXPECT_EQ(clock.frameCount(), frame);
  }
  EXPECT_EQ(clock.fixedTime(), 0.0f);
  clock.AdvanceFixed();
  clock.AdvanceFixed();
  EXPECT_FLOAT_EQ(clock.fixedTime(), 0.04f);
  EXPECT_EQ(clock.frameCount(), frame);  // physics steps are not frames
}

TEST(ClockTest, LongRunsDoNotDrift) {
  // One simulated hour of 60 fps frames; a float sum would be off by whole seconds.
  Clock clock;
  const int frames = 60 * 60 * 60;
  for (int i = 0; i < frames; ++i) {
    clock.Advance(1.0f / 60.0f);
    clock.AdvanceFixed();
  }
  const double expected = frames * static_cast<double>(1.0f / 60.0f);
  EXPECT_NEAR(clock.time(), expected, 1e-3);
  EXPECT_NEAR(clock.unscaledTime(), expected, 1e-3);
  EXPECT_NEAR(clock.fixedTime(), frames * static_cast<double>(0.02f), 1e-3);
}

TEST(ClockTest, WallClockIsReplaceableAndJumps) {
  Clock clock;
  // 2024-02-29 23:59:59.250 UTC.
  const Clock::WallTime fixed = std::chrono::system_clock::time_point(1709251199s + 250ms);
  clock.SetWallClockSource([&] { return fixed; });
  EXPECT_EQ(clock.UtcNow(), fixed);
  EXPECT_EQ(clock.UnixSeconds(), 1709251199);
  EXPECT_EQ(FormatUtcIso8601(clock.UtcNow()), "2024-02-29T23:59:59.250Z");

  clock.JumpWall(3600.5);
  clock.JumpWall(-0.25);
  EXPECT_EQ(clock.UtcNow(), fixed + 3600s + 250ms);
  EXPECT_EQ(FormatUtcIso8601(clock.UtcNow()), "2024-03-01T00:59:59.500Z");
  EXPECT_EQ(clock.UnixSeconds(), 1709251199 + 3600);

  // Local time follows the process's zone.
  const char* oldTz = std::getenv("TZ");
  const std::string savedTz = oldTz ? oldTz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  const LocalDateTime local = clock.LocalNow();
  EXPECT_EQ(local.year, 2024);
  EXPECT_EQ(local.month, 3);
  EXPECT_EQ(local.day, 1);
  EXPECT_EQ(local.hour, 0);
  EXPECT_EQ(local.minute, 59);
  EXPECT_EQ(local.second, 59);
  EXPECT_EQ(local.millisecond, 500);
  if (oldTz) {
    setenv("TZ", savedTz.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();

  // Before 1970 whole seconds round down.
  clock.SetWallClockSource([] { return std::chrono::system_clock::time_point(-1500ms); });
  EXPECT_EQ(clock.UnixSeconds(), 3598);  // -1.5 s plus the 3600.25 s of jumps
  // -1.25 s after the epoch.
  EXPECT_EQ(FormatUtcIso8601(clock.UtcNow() - 3600s), "1969-12-31T23:59:58.750Z");

  // An empty source gives back the system clock.
  clock.SetWallClockSource({});
  const auto now = std::chrono::system_clock::now() + 3600s;
  EXPECT_LT(std::chrono::abs(clock.UtcNow() - now), 60s);
}

}  // namespace
}  // namespace platform
