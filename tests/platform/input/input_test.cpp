// Touch phases frame by frame, the primary pointer mirroring finger 0, several fingers,
// single-touch mode, replacing the source, and tap counts.
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/queued_input_source.h"

namespace platform {
namespace {

using Kind = PointerEventKind;

// Drives an Input through a QueuedInputSource and checks the touches, mouse calls and tap counts
// that come out of pointer events. Ev leaves the time at 0 because Frame stamps each event with
// the fixture's clock, pushes it into the queue and then calls BeginFrame. A test therefore reads
// as a list of frames, each followed by checks on the state BeginFrame left behind. Where other
// timestamps matter, a test pushes to the queue directly. State carries over between frames, so
// the order of Frame calls within a test matters.
PointerEvent Ev(Kind kind, float x, float y, int finger = 0) {
  return {0, kind, finger, {x, y}};
}

class InputTest : public ::testing::Test {
 protected:
  // SetSource takes ownership, so the raw pointer must be taken before the move leaves source
  // null. The fixture only borrows the queue.
  void SetUp() override {
    auto source = std::make_unique<QueuedInputSource>();
    queue = source.get();
    input.SetSource(std::move(source));
  }
  // One frame of `frameTime` seconds with these events arriving during it.
  void Frame(std::vector<PointerEvent> events = {}, double frameTime = 0.02) {
    // The clock advances first, so events carry the very time BeginFrame is given and are due in
    // this frame.
    now += frameTime;
    for (PointerEvent& e : events) {
      e.time = now;
      queue->Push(e);
    }
    input.BeginFrame(now);
  }
  // Searches by finger id because a touch's index shifts when earlier touches go away. Null means
  // the finger has no touch. Fetch the pointer again after each Frame instead of keeping it.
  const Touch* Finger(int id) const {
    for (const Touch& t : input.touches())
      if (t.fingerId == id) return &t;
    return nullptr;
  }

  Input input;
  QueuedInputSource* queue = nullptr;
  double now = 0;
};

struct FrameCase {
  std::vector<PointerEvent> events;
  std::optional<TouchPhase> phase;  // of finger 0; none: no touch
  glm::vec2 position{0.0f};         // of finger 0, or the mouse position when there is no touch
  glm::vec2 delta{0.0f};
  // On the frame a touch begins, down and held are both true; on the frame it ends or is canceled,
  // up is true and held is already false.
  bool down, held, up;  // the mouse calls for button 0
};

// The rows form one continuous session: each starts from the state the row before it left. Moves
// within a frame merge into one net delta, so going from 100,100 through 110,100 to 120,105 gives
// 20,5, while a trip to 200,200 and back gives zero and Stationary. A Cancel keeps the last
// position, 310,300, and disregards its own 0,0.
TEST_F(InputTest, PhasesFrameByFrame) {
  const FrameCase frames[] = {
      {{Ev(Kind::Down, 100, 100)}, TouchPhase::Began, {100, 100}, {0, 0}, true, true, false},
      {{}, TouchPhase::Stationary, {100, 100}, {0, 0}, false, true, false},
      {{Ev(Kind::Move, 110, 100), Ev(Kind::Move, 120, 105)},
       TouchPhase::Moved,
       {120, 105},
       {20, 5},
       false,
       true,
       false},
      {{Ev(Kind::Move, 120, 105)}, TouchPhase::Stationary, {120, 105}, {0, 0}, false, true, false},
      {{Ev(Kind::Move, 200, 200), Ev(Kind::Move, 120, 105)},
       TouchPhase::Stationary,
       {120, 105},
       {0, 0},
       false,
       true,
       false},
      {{Ev(Kind::Up, 130, 100)}, TouchPhase::Ended, {130, 100}, {10, -5}, false, false, true},
      {{}, std::nullopt, {130, 100}, {0, 0}, false, false, false},
      // Press and release within one frame: Began now, Ended on the next frame.
      {{Ev(Kind::Down, 10, 20), Ev(Kind::Move, 12, 20), Ev(Kind::Up, 14, 20)},
       TouchPhase::Began,
       {12, 20},
       {0, 0},
       true,
       true,
       false},
      {{}, TouchPhase::Ended, {14, 20}, {2, 0}, false, false, true},
      {{}, std::nullopt, {14, 20}, {0, 0}, false, false, false},
      // Release and a new press within one frame: Ended now, Began on the next frame.
      {{Ev(Kind::Down, 50, 50)}, TouchPhase::Began, {50, 50}, {0, 0}, true, true, false},
      {{Ev(Kind::Up, 50, 50), Ev(Kind::Down, 300, 300), Ev(Kind::Move, 310, 300)},
       TouchPhase::Ended,
       {50, 50},
       {0, 0},
       false,
       false,
       true},
      {{}, TouchPhase::Began, {310, 300}, {0, 0}, true, true, false},
      {{Ev(Kind::Cancel, 0, 0)}, TouchPhase::Canceled, {310, 300}, {0, 0}, false, false, true},
      {{}, std::nullopt, {310, 300}, {0, 0}, false, false, false},
      // The mouse moving with no button pressed moves the pointer, and makes no touch.
      {{Ev(Kind::Move, 5, 6)}, std::nullopt, {5, 6}, {0, 0}, false, false, false},
      // A release without a press is nothing.
      {{Ev(Kind::Up, 7, 7)}, std::nullopt, {5, 6}, {0, 0}, false, false, false},
  };
  int n = 0;
  for (const FrameCase& f : frames) {
    Frame(f.events);
    const Touch* t = Finger(0);
    SCOPED_TRACE("frame " + std::to_string(n++));
    // Must stop the test on a mismatch, since the block below dereferences both t and f.phase.
    ASSERT_EQ(t != nullptr, f.phase.has_value());
    if (t) {
      EXPECT_EQ(t->phase, *f.phase);
      EXPECT_EQ(t->position, f.position);
      EXPECT_EQ(t->deltaPosition, f.delta);
    }
    EXPECT_EQ(input.mousePosition(), glm::vec3(f.position, 0));
    EXPECT_EQ(input.GetMouseButtonDown(0), f.down);
    EXPECT_EQ(input.GetMouseButton(0), f.held);
    EXPECT_EQ(input.GetMouseButtonUp(0), f.up);
    for (int button : {1, 2}) {
      EXPECT_FALSE(input.GetMouseButtonDown(button) || input.GetMouseButton(button) ||
                   input.GetMouseButtonUp(button));
    }
  }
}

// The first frame has no earlier one to measure from, so deltaTime is 0 although 0.02 s was
// passed. Later values come from summed doubles, such as 0.07 - 0.02, hence the comparison with
// tolerance.
TEST_F(InputTest, DeltaTimeIsTheFrameTimeAfterTheFirstFrame) {
  Frame({Ev(Kind::Down, 1, 1)}, 0.02);
  EXPECT_EQ(input.GetTouch(0).deltaTime, 0.0f);
  Frame({}, 0.05);
  EXPECT_FLOAT_EQ(input.GetTouch(0).deltaTime, 0.05f);
  Frame({Ev(Kind::Up, 1, 1)}, 0.1);
  EXPECT_FLOAT_EQ(input.GetTouch(0).deltaTime, 0.1f);
}

TEST_F(InputTest, SeveralFingers) {
  Frame({Ev(Kind::Down, 10, 10, 1)});
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_FALSE(input.GetMouseButton(0)) << "the pointer is finger 0 only";
  EXPECT_EQ(input.mousePosition(), glm::vec3(0.0f));

  Frame({Ev(Kind::Down, 500, 600, 0), Ev(Kind::Move, 20, 10, 1), Ev(Kind::Down, 900, 900, 7)});
  ASSERT_EQ(input.touchCount(), 3);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1) << "touches keep the order their fingers went down";
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(1).fingerId, 0);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(2).fingerId, 7);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), glm::vec3(500, 600, 0));

  // Finger 1 lifts and at once goes down elsewhere; finger 0 moves.
  Frame({Ev(Kind::Up, 20, 10, 1), Ev(Kind::Down, 40, 40, 1), Ev(Kind::Move, 510, 600, 0)});
  EXPECT_EQ(Finger(1)->phase, TouchPhase::Ended);
  EXPECT_EQ(Finger(0)->phase, TouchPhase::Moved) << "one finger's waiting events hold no other";
  EXPECT_EQ(Finger(7)->phase, TouchPhase::Stationary);

  // Finger 1's ended touch is dropped and its waiting Down opens a new one at the end of the list,
  // so the order becomes 0, 7, 1. Finger 0's ended touch still counts during this frame.
  Frame({Ev(Kind::Up, 510, 600, 0)});
  ASSERT_EQ(input.touchCount(), 3);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1).fingerId, 7);
  EXPECT_EQ(input.GetTouch(2).fingerId, 1);
  EXPECT_EQ(input.GetTouch(2).phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonUp(0));

  Frame();
  EXPECT_EQ(input.touchCount(), 2);
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.mousePosition(), glm::vec3(510, 600, 0)) << "finger 1 does not move the pointer";
  EXPECT_THROW(input.GetTouch(2), std::out_of_range);
  EXPECT_THROW(input.GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, SingleTouchModeIgnoresOtherFingersUntilTheyLift) {
  input.multiTouchEnabled = false;
  Frame({Ev(Kind::Down, 1, 1, 0), Ev(Kind::Down, 2, 2, 1)});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  Frame({Ev(Kind::Up, 1, 1, 0), Ev(Kind::Move, 3, 3, 1)});
  ASSERT_EQ(input.touchCount(), 1);
  Frame();
  EXPECT_EQ(input.touchCount(), 0) << "finger 1 stays ignored while it is down";
  // The release clears the ignored state, so the next press of finger 1 makes a touch.
  Frame({Ev(Kind::Up, 3, 3, 1)});
  Frame({Ev(Kind::Down, 4, 4, 1)});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, ReplacingTheSourceCancelsTouchesStillDown) {
  Frame({Ev(Kind::Down, 1, 1, 0), Ev(Kind::Down, 2, 2, 1)});
  // Finger 1 ends before the swap, so only finger 0 is left to be canceled.
  Frame({Ev(Kind::Up, 2, 2, 1)});
  queue->Push({now + 0.01, Kind::Move, 0, {9, 9}});  // still waiting in the old source
  auto next = std::make_unique<QueuedInputSource>();
  QueuedInputSource* nextQueue = next.get();
  input.SetSource(std::move(next));
  // Frame pushes through queue, so it has to follow the source that Input now reads.
  queue = nextQueue;
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  // Still 1,1: the move to 9,9 left in the old source is not applied.
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(1, 1));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);

  // Input also runs with no source. Frame gets no events here, so it does not use queue.
  input.SetSource(nullptr);
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, EventsStampedLaterThanTheFrameWait) {
  // Pushed directly because Frame would overwrite the times.
  queue->Push({0.05, Kind::Down, 0, {1, 1}});
  queue->Push({0.01, Kind::Up, 0, {1, 1}});  // behind a later event: waits with it
  Frame();                                   // 0.02
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(queue->pending(), 2u);
  Frame();  // 0.04
  EXPECT_EQ(input.touchCount(), 0);
  Frame();  // 0.06
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // Both events came due at 0.06, but a press and release in one frame are spread over two, so
  // Ended shows only now.
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(queue->pending(), 0u);
}

// Each row depends on the taps before it. The time from release to press is gapFrames + 2 frames,
// counting the trailing Frame and the press itself: a gap of 2 is 0.08 s and continues the count,
// a gap of 30 is 0.64 s and restarts it.
TEST_F(InputTest, TapCountGrowsForQuickTapsAtOnePlace) {
  struct Tap {
    glm::vec2 at;
    int holdFrames;  // frames of 0.02 s between press and release
    int gapFrames;   // frames before the press
    int tapCount;
  } taps[] = {
      {{100, 100}, 1, 0, 1},  {{105, 100}, 1, 2, 2},
      {{100, 95}, 2, 5, 3},   {{400, 100}, 1, 2, 1},  // too far from the last
      {{400, 100}, 1, 30, 1},                         // too late after the last
      {{400, 100}, 30, 2, 2},  // a long press still counts as the next tap...
      {{400, 100}, 1, 2, 1},   // ...but it was not a tap itself
  };
  for (const Tap& tap : taps) {
    for (int i = 0; i < tap.gapFrames; ++i) Frame();
    Frame({Ev(Kind::Down, tap.at.x, tap.at.y)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).tapCount, tap.tapCount);
    for (int i = 1; i < tap.holdFrames; ++i) Frame();
    Frame({Ev(Kind::Up, tap.at.x, tap.at.y)});
    // The count is settled at the press and stays the same at release, even after a hold of 30
    // frames, 0.6 s.
    EXPECT_EQ(input.GetTouch(0).tapCount, tap.tapCount);
    // Lets the ended touch go away, so the next press is again the only touch.
    Frame();
  }
}

}  // namespace
}  // namespace platform
