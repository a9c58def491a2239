// The log's numbering, delivery order and the safety of (un)subscribing during delivery.
#include "platform/base/log.h"

#include <gtest/gtest.h>

#include "../support/allocation_counter.h"

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(LogTest, LinesCarryTypeTextAndConsecutiveNumbers) {
  LogCapture capture;
  // Numbers run on through the whole process and other tests may have written lines, so the
  // expected ones are counted from here: the first line gets before + 1.
  const int64_t before = Log::lastNumber();
  Log::Error("e");
  Log::Assert("a");
  Log::Warning("[Menus] w");
  Log::Message("m");
  Log::Exception("x");
  Log::Write(LogType::Log, "w2");

  const std::vector<LogType> types = {LogType::Error, LogType::Assert,    LogType::Warning,
                                      LogType::Log,   LogType::Exception, LogType::Log};
  const std::vector<std::string> texts = {"e", "a", "[Menus] w", "m", "x", "w2"};
  ASSERT_EQ(capture.lines().size(), types.size());
  for (size_t i = 0; i < types.size(); ++i) {
    EXPECT_EQ(capture.lines()[i].type, types[i]) << i;
    EXPECT_EQ(capture.lines()[i].message, texts[i]) << i;
    EXPECT_EQ(capture.lines()[i].number, before + 1 + static_cast<int64_t>(i)) << i;
  }
  EXPECT_TRUE(capture.Contains(LogType::Warning, "[Menus]"));
  EXPECT_FALSE(capture.Contains(LogType::Error, "[Menus]"));
  EXPECT_EQ(capture.Count(LogType::Log), 2);
  // The values other code relies on.
  EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
  EXPECT_EQ(static_cast<int>(LogType::Warning), 2);
}

TEST(LogTest, HandleUnsubscribesOnDestructionResetAndMoveAssignment) {
  // Used only to keep the test's lines off the echo; what it records is not read.
  LogCapture mute;
  std::vector<std::string> got;
  {
    LogSubscription first =
        Log::Subscribe([&](const LogLine& l) { got.push_back("1" + l.message); });
    LogSubscription moved = std::move(first);
    // The moved-from handle must be inactive, or its destruction would be a second owner ending
    // the same subscription.
    EXPECT_FALSE(first.active());
    Log::Message("a");
    LogSubscription second =
        Log::Subscribe([&](const LogLine& l) { got.push_back("2" + l.message); });
    Log::Message("b");
    moved = std::move(second);  // drops listener 1, keeps listener 2
    Log::Message("c");
    moved.Reset();
    Log::Message("d");
  }
  Log::Message("e");
  // "a" reaches listener 1 alone, "b" both in the order they subscribed, "c" listener 2 alone. "d"
  // and "e" come after the reset and reach neither.
  EXPECT_EQ(got, (std::vector<std::string>{"1a", "1b", "2b", "2c"}));
}

TEST(LogTest, ChangesDuringDeliveryApplyToLaterLinesOnly) {
  LogCapture mute;
  std::vector<std::string> got;
  // The handles are declared before the listeners because the first lambda refers to a, b and c,
  // and b and c are still empty when it is made.
  LogSubscription a, b, c, s;
  // A, called first, removes B, adds C and removes itself while line 1 is delivered.
  a = Log::Subscribe([&](const LogLine& l) {
    got.push_back("A" + l.message);
    b.Reset();
    c = Log::Subscribe([&](const LogLine& l2) { got.push_back("C" + l2.message); });
    a.Reset();
  });
  b = Log::Subscribe([&](const LogLine& l) { got.push_back("B" + l.message); });
  s = Log::Subscribe([&](const LogLine& l) { got.push_back("S" + l.message); });
  Log::Message("1");
  Log::Message("2");
  EXPECT_EQ(got, (std::vector<std::string>{"A1", "S1", "S2", "C2"}));
}

TEST(LogTest, ListenerMayWriteALineWhileBeingCalled) {
  LogCapture capture;
  bool inside = false;
  LogSubscription echo = Log::Subscribe([&](const LogLine& l) {
    // The echoed line is delivered to this listener too. Without the flag it would answer its own
    // line without end.
    if (inside) return;
    inside = true;
    Log::Message("echo of " + l.message);
    inside = false;
  });
  Log::Message("x");
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_EQ(capture.lines()[0].message, "x");
  EXPECT_EQ(capture.lines()[1].message, "echo of x");
  EXPECT_EQ(capture.lines()[1].number, capture.lines()[0].number + 1);
}

// A line written by a listener is delivered over its own snapshot: the outer line still reaches
// exactly the listeners subscribed when it began, the inner one those subscribed when it began.
// Once a line has been nested that deep, delivering allocates nothing, also to a listener
// subscribed since.
TEST(LogTest, NestedDeliveriesKeepTheirOwnSnapshotsAndAllocateNothing) {
  const bool original = Log::echo();
  Log::SetEcho(false);
  int aHeard = 0, bOuter = 0, bInner = 0, cOuter = 0, cInner = 0;
  LogSubscription c;
  LogSubscription a = Log::Subscribe([&](const LogLine& l) {
    if (l.message != "outer") return;
    ++aHeard;
    Log::Message("inner");
  });
  LogSubscription b = Log::Subscribe([&](const LogLine& l) {
    ++(l.message == "outer" ? bOuter : bInner);
    if (!c.active())
      c = Log::Subscribe([&](const LogLine& l2) { ++(l2.message == "outer" ? cOuter : cInner); });
  });
  Log::Message("outer");
  EXPECT_EQ(aHeard, 1);
  EXPECT_EQ(bInner, 1);
  EXPECT_EQ(bOuter, 1);
  EXPECT_EQ(cInner + cOuter, 0) << "subscribed during both deliveries";
  const uint64_t before = testing::AllocationCount();
  for (int i = 0; i < 10; ++i) Log::Message("outer");
  EXPECT_EQ(testing::AllocationCount() - before, 0u);
  EXPECT_EQ(bOuter, 11);
  EXPECT_EQ(cOuter, 10);
  EXPECT_EQ(cInner, 10);
  Log::SetEcho(original);
}

TEST(LogTest, CaptureMutesEchoAndRestoresIt) {
  const bool original = Log::echo();
  // Echo is forced on, so that muting is visible and the restored value is known whatever the
  // setting was before.
  Log::SetEcho(true);
  {
    LogCapture capture;
    EXPECT_FALSE(Log::echo());
    {
      LogCapture loud(/*muteEcho=*/false);
      EXPECT_FALSE(Log::echo());
    }
    // The inner capture's end must not switch echo back on while the outer one still mutes it.
    EXPECT_FALSE(Log::echo());
  }
  EXPECT_TRUE(Log::echo());
  Log::SetEcho(original);
}

}  // namespace
}  // namespace platform
