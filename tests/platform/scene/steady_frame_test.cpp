// A steady frame (nothing created or destroyed) makes no heap allocation in the engine.
#include <gtest/gtest.h>

#include "../support/allocation_counter.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace platform {
namespace {

// Runs 200 objects that count their update calls and keep two endless coroutines, one waiting on
// time and one on a condition, then compares the allocation counter before and after 100 frames.
// The settling steps must come before the first reading, because starting behaviours and
// coroutines may allocate.
class Busy : public Behaviour {
 public:
  int updates = 0;
  bool ready = false;
  void Start() override {
    StartCoroutine(Sleep());
    StartCoroutine(Poll());
  }
  void Update() override { ++updates; }
  void LateUpdate() override { ++updates; }
  void FixedUpdate() override { ++updates; }
  Routine Sleep() {
    for (;;) co_await WaitForSeconds{0.05f};
  }
  Routine Poll() {
    for (;;) {
      co_await WaitUntil{[this] { return ready; }};
      ready = false;
    }
  }
};

TEST(SteadyFrameTest, NoHeapAllocation) {
  Log::SetEcho(false);
  Engine engine;
  for (int i = 0; i < 200; ++i) engine.CreateObject("o")->AddComponent<Busy>();
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);  // settle: starts, first waits
  const uint64_t before = testing::AllocationCount();
  // These steps add up to about 2.45 s, so the 0.05 s wait in Sleep expires and is renewed many
  // times while counting.
  for (int i = 0; i < 100; ++i) engine.Step(i % 2 ? 0.016f : 0.033f);
  EXPECT_EQ(testing::AllocationCount() - before, 0u);
  Log::SetEcho(true);
}

}  // namespace
}  // namespace platform
