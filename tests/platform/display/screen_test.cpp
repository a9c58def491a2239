// The screen's safe area: the whole screen by default, a fixed rectangle cut to the screen, and
// insets that follow size changes and are cut down (with a warning) when they leave no room.
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/display/screen.h"

namespace {

using platform::Rect;
using platform::Screen;

TEST(ScreenSafeAreaTest, InsetsFollowTheSizeAndAreNeverNegative) {
  const struct {
    int w, h;
    float left, top, right, bottom;
    Rect expected;
    bool warned;
  } cases[] = {
      {1080, 1920, 0, 0, 0, 0, Rect(0, 0, 1080, 1920), false},
      {1080, 1920, 10, 80, 20, 40, Rect(10, 40, 1050, 1800), false},
      {540, 960, 10, 80, 20, 40, Rect(10, 40, 510, 840), false},
      {1080, 1920, -5, -5, 0, 0, Rect(0, 0, 1080, 1920), false},  // negative counts as 0
      {100, 200, 80, 150, 80, 150, Rect(80, 150, 0, 0), true},    // more than the screen
      {100, 200, 500, 0, 0, 0, Rect(100, 0, 0, 200), true},
  };
  for (const auto& c : cases) {
    platform::LogCapture log;
    Screen screen;
    screen.SetResolution(c.w, c.h);
    screen.SetSafeAreaInsets(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(screen.safeArea(), c.expected) << c.w << "x" << c.h << " " << c.left;
    EXPECT_EQ(log.Count(platform::LogType::Warning), c.warned ? 1 : 0);
    EXPECT_GE(screen.safeArea().width, 0);
    EXPECT_GE(screen.safeArea().height, 0);
  }
}

TEST(ScreenSafeAreaTest, InsetsStayWhenTheScreenChangesSize) {
  Screen screen;
  screen.SetResolution(1080, 1920);
  screen.SetSafeAreaInsets(0, 100, 0, 50);
  screen.SetResolution(720, 1280);
  EXPECT_EQ(screen.safeArea(), Rect(0, 50, 720, 1130));
  screen.ClearSafeArea();
  EXPECT_EQ(screen.safeArea(), Rect(0, 0, 720, 1280));
}

TEST(ScreenSafeAreaTest, AFixedAreaIsCutToTheScreenWithAWarning) {
  platform::LogCapture log;
  Screen screen;
  screen.SetResolution(1080, 1920);
  screen.SetSafeArea(Rect(0, 100, 1080, 1700));
  EXPECT_EQ(screen.safeArea(), Rect(0, 100, 1080, 1700));
  EXPECT_EQ(log.Count(platform::LogType::Warning), 0);
  screen.SetSafeArea(Rect(-50, 100, 2000, 3000));
  EXPECT_EQ(screen.safeArea(), Rect(0, 100, 1080, 1820));
  EXPECT_TRUE(log.Contains(platform::LogType::Warning, "does not fit the 1080 x 1920 screen"));
}

}  // namespace
