// Scripted fingers through the frame loop: the events each gesture fires and their order, with
// the settings each case tunes (zone, drag restriction, move types, finger slots).
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "touch_fixture.h"

namespace touch_test {
namespace {

struct Gesture {
  const char* name;
  std::function<void(TouchManagerSettings&)> tune;  // before the manager is made
  bool moveTypes;                                   // ActivateMoveTypes once it is made
  const char* pixels;                               // the script, in pixels
  std::vector<std::string> expected;                // TouchTest's event runs
  int warnings = 0;
};

void PrintTo(const Gesture& g, std::ostream* os) {
  *os << g.name;
}

void Defaults(TouchManagerSettings&) {}

const std::vector<std::string> kTap = {"OnTouchDown 0",     "OnNextDown 0", "OnTouchHeld 0 ...",
                                       "OnTouchUpNoDrag 0", "OnTap 0",      "OnTouchUp 0",
                                       "OnNextTap 0"};
const std::vector<std::string> kPress = {"OnTouchDown 0",     "OnNextDown 0", "OnTouchHeld 0 ...",
                                         "OnTouchUpNoDrag 0", "OnTouchUp 0",  "OnNextTap 0"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Gesture kGestures[] = {
    // Held 0.04 s: a tap, in the documented order.
    {"QuickTap", Defaults, false, "0.1 down 540 960\n0.16 up 540 960", kTap},
    // Held 0.3 s: no tap, but the release and the one-shot tap listener still run.
    {"LongPress", Defaults, false, "0.1 down 540 960\n0.4 up 540 960", kPress},
    // The one-shot listeners run on the first press only.
    {"TwoTapsNextOnce",
     Defaults,
     false,
     "0.1 down 540 960\n0.16 up 540 960\n0.3 down 540 960\n0.36 up 540 960",
     {"OnTouchDown 0", "OnNextDown 0", "OnTouchHeld 0 ...", "OnTouchUpNoDrag 0", "OnTap 0",
      "OnTouchUp 0", "OnNextTap 0", "OnTouchDown 0", "OnTouchHeld 0 ...", "OnTouchUpNoDrag 0",
      "OnTap 0", "OnTouchUp 0"}},
    {"Swipe600Up", Defaults, false, "0.1 down 540 400\n0.3 move 540 1000\n0.5 up 540 1000",
     Join(kPress, {"onSwipe UP 600", "onNextSwipe UP 600"})},
    {"Swipe600Right", Defaults, false, "0.1 down 200 900\n0.3 move 800 900\n0.5 up 800 900",
     Join(kPress, {"onSwipe RIGHT 600", "onNextSwipe RIGHT 600"})},
    {"Swipe400IsShort", Defaults, false, "0.1 down 540 400\n0.3 move 540 800\n0.5 up 540 800",
     kPress},
    // Released 0.9 s after the press: still a swipe; 1.2 s: the timer cancelled it.
    {"SwipeWithinMaxDuration", Defaults, false,
     "0.1 down 540 400\n0.3 move 540 1000\n1.0 up 540 1000",
     Join(kPress, {"onSwipe UP 600", "onNextSwipe UP 600"})},
    {"SwipeHeldPastMaxDuration", Defaults, false,
     "0.1 down 540 400\n0.3 move 540 1000\n1.3 up 540 1000", kPress},
    // Zone on the lower half: a press on the upper half is ignored, moved in and lifted too.
    {"PressOutsideZoneMovesInAndLifts",
     [](TouchManagerSettings& s) {
       s.touchRectArea = {0, 0, 1, 0.5f};
     },
     false,
     "0.1 down 540 1500\n0.2 move 540 400\n0.3 move 540 300\n0.4 up 540 300",
     {}},
    {"ZoneTakesLowerHalfOnly",
     [](TouchManagerSettings& s) {
       s.touchRectArea = {0, 0, 1, 0.5f};
     },
     false, "0.1 down 540 1500\n0.16 up 540 1500\n0.3 down 540 400\n0.36 up 540 400", kTap},
    {"InvertedZoneTakesUpperHalfOnly",
     [](TouchManagerSettings& s) {
       s.touchRectArea = {0, 0, 1, 0.5f};
       s.touchZoneInverse = true;
     },
     false, "0.1 down 540 400\n0.16 up 540 400\n0.3 down 540 1500\n0.36 up 540 1500", kTap},
    // The zone's top edge (y 960) is outside it, its bottom edge (y 0) inside.
    {"ZoneTopEdgeIsOutside",
     [](TouchManagerSettings& s) {
       s.touchRectArea = {0, 0, 1, 0.5f};
     },
     false, "0.1 down 540 960\n0.16 up 540 960\n0.3 down 540 0\n0.36 up 540 0", kTap},
    // dragTreshold 0.1 of 1080 pixels: 108.
    {"DragOf120IsADrag",
     [](TouchManagerSettings& s) { s.useDragRestriction = true; },
     false,
     "0.1 down 400 960\n0.3 move 520 960\n0.5 up 520 960",
     {"OnTouchDown 0", "OnNextDown 0", "OnTouchHeld 0 ...", "OnTouchUpAfterDrag 0", "OnTouchUp 0",
      "OnNextTap 0"}},
    {"DragOf100IsNoDrag", [](TouchManagerSettings& s) { s.useDragRestriction = true; }, false,
     "0.1 down 400 960\n0.3 move 500 960\n0.5 up 500 960", kPress},
    // Sensitivity 0.5: 540 pixels per second, 10.8 pixels in a 0.02 s frame; one per touch.
    {"MoveTypeRightAbove540",
     Defaults,
     true,
     "0.1 down 400 960\n0.2 move 412 960\n0.22 move 424 960\n0.4 up 424 960",
     {"OnTouchDown 0", "OnNextDown 0", "OnTouchHeld 0 ...", "OnMove Right", "OnTouchHeld 0 ...",
      "OnTouchUpNoDrag 0", "OnTouchUp 0", "OnNextTap 0"}},
    {"MoveTypeNoneBelow540", Defaults, true,
     "0.1 down 400 960\n0.2 move 410 960\n0.22 move 420 960\n0.4 up 420 960", kPress},
    {"MoveTypeHorizontalWins",
     Defaults,
     true,
     "0.1 down 400 960\n0.2 move 388 1000\n0.4 up 388 1000",
     {"OnTouchDown 0", "OnNextDown 0", "OnTouchHeld 0 ...", "OnMove Left", "OnTouchHeld 0 ...",
      "OnTouchUpNoDrag 0", "OnTouchUp 0", "OnNextTap 0"}},
    // Vertical threshold: 960 pixels per second, 19.2 pixels a frame.
    {"MoveTypeDown",
     Defaults,
     true,
     "0.1 down 400 960\n0.2 move 405 940\n0.4 up 405 940",
     {"OnTouchDown 0", "OnNextDown 0", "OnTouchHeld 0 ...", "OnMove Down", "OnTouchHeld 0 ...",
      "OnTouchUpNoDrag 0", "OnTouchUp 0", "OnNextTap 0"}},
    // Move types stay off until asked for, whatever the finger's speed.
    {"MoveTypesOffByDefault", Defaults, false, "0.1 down 400 960\n0.2 move 600 960\n0.4 up 600 960",
     kPress},
    // One finger slot: finger 1 is warned about once and fires nothing; finger 0 still works.
    {"FingerIdPastTheTable", Defaults, false,
     "0.1 down 540 960 1\n0.2 move 600 960 1\n0.3 up 600 960 1\n0.4 down 540 960\n0.46 up 540 960",
     kTap, 1},
    // Two slots, two fingers: each finger has its own record; the swipe record is shared.
    {"TwoFingersEachTheirOwn",
     [](TouchManagerSettings& s) { s.MaxSimultaneousTouch = 2; },
     false,
     "0.1 down 300 900\n0.2 down 700 900 1\n0.3 up 300 900\n0.5 up 700 900 1",
     {"OnTouchDown 0", "OnNextDown 0", "OnTouchHeld 0 ...", "OnTouchDown 1", "OnTouchHeld 0",
      "OnTouchHeld 1", "OnTouchHeld 0", "OnTouchHeld 1", "OnTouchHeld 0", "OnTouchHeld 1",
      "OnTouchHeld 0", "OnTouchHeld 1", "OnTouchUpNoDrag 0", "OnTouchUp 0", "OnNextTap 0",
      "OnTouchHeld 1 ...", "OnTouchUpNoDrag 1", "OnTouchUp 1"}},
};

class ScriptedGestureTest : public TouchTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(ScriptedGestureTest, FiresTheEventsInOrder) {
  const Gesture& g = GetParam();
  g.tune(settings);
  platform::LogCapture log;
  MakeHandler();
  EventRecorder recorder;
  recorder.Attach(Manager());
  if (g.moveTypes) Manager().ActivateMoveTypes();
  PixelScript(g.pixels);
  Frames(100);
  EXPECT_EQ(recorder.Runs(), g.expected);
  EXPECT_EQ(log.Count(platform::LogType::Warning), g.warnings);
  EXPECT_EQ(log.Count(platform::LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Gestures, ScriptedGestureTest, ::testing::ValuesIn(kGestures),
                         [](const auto& info) { return std::string(info.param.name); });

// The quick tap frame by frame: down on the frame of contact, held on each frame between, the
// release's events on the frame of release.
TEST_F(ScriptedGestureTest, QuickTapFrameByFrame) {
  MakeHandler();
  EventRecorder recorder;
  recorder.Attach(Manager());
  PixelScript("0.1 down 540 960\n0.16 up 540 960");
  Frames(4);
  EXPECT_TRUE(recorder.events.empty());
  Frames(1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"OnTouchDown 0", "OnNextDown 0"}));
  recorder.events.clear();
  Frames(2);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"OnTouchHeld 0", "OnTouchHeld 0"}));
  recorder.events.clear();
  Frames(1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"OnTouchUpNoDrag 0", "OnTap 0",
                                                       "OnTouchUp 0", "OnNextTap 0"}));
  EXPECT_FALSE(Manager().currentFinger[0].has_value());
  EXPECT_EQ(Manager().CurrentTouchState(), TouchManager::TouchState::NONE);
}

// What the listeners are handed: the finger's record with its hold time and positions.
TEST_F(ScriptedGestureTest, ListenersSeeTheFingerRecord) {
  MakeHandler();
  std::vector<FingerTouch> held, up;
  Manager().OnTouchHeld.Add([&](const FingerTouch& f) { held.push_back(f); });
  Manager().OnTouchUp.Add([&](const FingerTouch& f) { up.push_back(f); });
  PixelScript("0.1 down 100 200\n0.14 move 130 240\n0.2 up 500 500");
  Frames(20);
  ASSERT_EQ(held.size(), 4u);
  EXPECT_EQ(held[1].previous, glm::vec2(100, 200));
  EXPECT_EQ(held[1].current, glm::vec2(130, 240));
  EXPECT_EQ(held[1].delta(), glm::vec2(30, 40));
  EXPECT_NEAR(held[3].holdDuration, 0.08f, 1e-5f);
  ASSERT_EQ(up.size(), 1u);
  // The release keeps the last held position, not where the finger lifted.
  EXPECT_EQ(up[0].current, glm::vec2(130, 240));
  EXPECT_EQ(up[0].diff(), glm::vec2(30, 40));
}

// A listener added to a one-shot event while it fires waits for the next firing.
TEST_F(ScriptedGestureTest, OneShotListenersAddedWhileFiringWaitForTheNextPress) {
  MakeHandler();
  int runs = 0;
  std::function<void(const FingerTouch&)> again = [&](const FingerTouch&) {
    ++runs;
    Manager().OnNextDown.Add(again);
  };
  Manager().OnNextDown.Add(again);
  PixelScript("0.1 down 540 960\n0.16 up 540 960\n0.3 down 540 960\n0.36 up 540 960");
  Frames(12);
  EXPECT_EQ(runs, 1);
  Frames(20);
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace touch_test
