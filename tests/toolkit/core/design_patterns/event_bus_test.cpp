// The event bus: one object per event class, handler identity by operation and receiver, calls
// over the list as it stood when Invoke began, and a failing listener stopping the rest.
#include "toolkit/core/design_patterns/event_bus.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/log.h"

namespace {

using VantoraTools::Core::DesignPatterns::EventBus;

// Each test uses event classes of its own: the bus keeps listeners for the whole program.
struct Created : EventBus::EventBusAction<> {};
// Two tests use this event and neither adds a listener, so its list is empty whichever runs first.
struct Silent : EventBus::EventBusAction<> {};
struct Twice : EventBus::EventBusAction<> {};
struct Growing : EventBus::EventBusAction<> {};
struct Shrinking : EventBus::EventBusAction<> {};
struct ByIdentity : EventBus::EventBusAction<> {};
struct Scored : EventBus::EventBusAction<int> {};
struct Failing : EventBus::EventBusAction<> {};
struct Functions : EventBus::EventBusAction<const std::string&> {};

// The shared record of calls. Receivers, functions and lambdas append to it, so one comparison
// checks who was called, how often and in what order.
std::vector<std::string> g_calls;

// The bus is given a pointer to a receiver, so a receiver must outlive its place in the listener
// list.
struct Receiver {
  std::string name;
  void OnEvent() { g_calls.push_back(name); }
  void OnScore(int score) { g_calls.push_back(name + " " + std::to_string(score)); }
  void Peek() const { g_calls.push_back(name + " peeks"); }
};

// Free and OtherFree share a signature, so just their addresses tell them apart on removal.
void Free(const std::string& text) {
  g_calls.push_back("free " + text);
}
void OtherFree(const std::string& text) {
  g_calls.push_back("other " + text);
}

class EventBusTest : public ::testing::Test {
 protected:
  // Clears the calls but not the listeners, which stay on the bus. Tests that leave listeners
  // behind therefore remove them at the end, since those may point to locals of the finished test.
  void SetUp() override { g_calls.clear(); }
};

TEST_F(EventBusTest, OneObjectPerEventClass) {
  Created* first = EventBus::Get<Created>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(EventBus::Get<Created>(), first);
  // Pointers to unrelated event classes cannot be compared directly, hence the casts to void*.
  EXPECT_NE(static_cast<void*>(EventBus::Get<Silent>()), static_cast<void*>(first));
}

TEST_F(EventBusTest, InvokeWithoutListenersDoesNothing) {
  platform::LogCapture log;
  EventBus::Get<Silent>()->Invoke();
  EXPECT_TRUE(log.lines().empty());
}

// Adding does not merge duplicates and removing takes away a single entry: two additions give two
// calls, and one removal leaves one.
TEST_F(EventBusTest, AddedTwiceRemovedOnceLeavesOneCall) {
  Receiver r{"r"};
  Twice* event = EventBus::Get<Twice>();
  event->AddListener(&r, &Receiver::OnEvent);
  event->AddListener(&r, &Receiver::OnEvent);
  event->Invoke();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r", "r"}));
  g_calls.clear();
  event->RemoveListener(&r, &Receiver::OnEvent);
  event->Invoke();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r"}));
  event->RemoveAllListener();
  event->Invoke();
  // The size is still 1 from the call before, so the last Invoke reached nobody.
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(EventBusTest, ListenerAddedDuringInvokeWaitsForTheNextCall) {
  Growing* event = EventBus::Get<Growing>();
  Receiver late{"late"};
  bool added = false;
  event->AddListener([&] {
    g_calls.push_back("adder");
    // The flag limits the adder to one addition; without it the second Invoke would add "late"
    // again.
    if (!added) event->AddListener(&late, &Receiver::OnEvent);
    added = true;
  });
  event->Invoke();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"adder"}));
  g_calls.clear();
  event->Invoke();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"adder", "late"}));
  event->RemoveAllListener();
}

TEST_F(EventBusTest, ListenerRemovedDuringInvokeIsStillCalledThisTime) {
  Shrinking* event = EventBus::Get<Shrinking>();
  Receiver second{"second"};
  event->AddListener([&] {
    g_calls.push_back("remover");
    event->RemoveListener(&second, &Receiver::OnEvent);
  });
  event->AddListener(&second, &Receiver::OnEvent);
  // The first call goes over the list as it began, so "second" still runs after its removal. The
  // next call runs the remover alone, and its repeated removal finds nothing to remove.
  event->Invoke();
  event->Invoke();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"remover", "second", "remover"}));
  event->RemoveAllListener();
}

// Removal names the same operation on the same receiver as the addition did.
TEST_F(EventBusTest, HandlersAreTheSameOperationOnTheSameReceiver) {
  Receiver a{"a"}, b{"b"};
  ByIdentity* event = EventBus::Get<ByIdentity>();
  event->AddListener(&a, &Receiver::OnEvent);
  event->AddListener(&b, &Receiver::OnEvent);
  event->AddListener(&a, &Receiver::Peek);
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and receive the event and both
    // receivers as arguments.
    void (*remove)(ByIdentity&, Receiver&, Receiver&);
    std::vector<std::string> expected;
  };
  // The cases build on one another and must stay in this order. The list starts as a, b, "a
  // peeks"; the first removes b, the second a's OnEvent, the third nothing and the last Peek,
  // which leaves the event empty for the end of the test.
  const Case cases[] = {
      {"another receiver's handler is not touched",
       [](ByIdentity& e, Receiver&, Receiver& b) { e.RemoveListener(&b, &Receiver::OnEvent); },
       {"a", "a peeks"}},
      {"another operation on the receiver is not touched",
       [](ByIdentity& e, Receiver& a, Receiver&) { e.RemoveListener(&a, &Receiver::OnEvent); },
       {"a peeks"}},
      {"a handler that is not there changes nothing",
       [](ByIdentity& e, Receiver&, Receiver& b) { e.RemoveListener(&b, &Receiver::Peek); },
       {"a peeks"}},
      {"a const operation is removed like any other",
       [](ByIdentity& e, Receiver& a, Receiver&) { e.RemoveListener(&a, &Receiver::Peek); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.remove(*event, a, b);
    g_calls.clear();
    event->Invoke();
    EXPECT_EQ(g_calls, c.expected);
  }
}

TEST_F(EventBusTest, FunctionsAndKeyedCallablesAreRemovedByTheirIdentity) {
  Functions* event = EventBus::Get<Functions>();
  event->AddListener(&Free);
  event->AddListener(&OtherFree);
  // A lambda has no name to repeat on removal, so AddListener returns a key that stands for it.
  const platform::ListenerKey lambda =
      event->AddListener([](const std::string& t) { g_calls.push_back("lambda " + t); });
  event->Invoke("x");
  event->RemoveListener(&Free);
  event->RemoveListener(lambda);
  event->Invoke("y");
  // Three calls with "x", then "y" reaches just OtherFree because the other two were removed in
  // between.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"free x", "other x", "lambda x", "other y"}));
  event->RemoveAllListener();
}

TEST_F(EventBusTest, OneArgumentReachesEveryListenerInOrder) {
  Receiver a{"a"}, b{"b"};
  Scored* event = EventBus::Get<Scored>();
  event->AddListener(&a, &Receiver::OnScore);
  event->AddListener(&b, &Receiver::OnScore);
  event->Invoke(7);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a 7", "b 7"}));
  event->RemoveAllListener();
}

TEST_F(EventBusTest, FailingListenerStopsTheRestAndIsLogged) {
  Failing* event = EventBus::Get<Failing>();
  Receiver before{"before"}, after{"after"};
  event->AddListener(&before, &Receiver::OnEvent);
  event->AddListener([] { throw std::runtime_error("broken listener"); });
  event->AddListener(&after, &Receiver::OnEvent);
  platform::LogCapture log;
  // The exception does not leave Invoke: it is logged, and the caller carries on. "after" comes
  // later in the list and is not reached.
  event->Invoke();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"before"}));
  ASSERT_EQ(log.Count(platform::LogType::Exception), 1);
  EXPECT_TRUE(log.Contains(platform::LogType::Exception, "broken listener"));
  // The entry also names the event class, which points to the event whose listener failed.
  EXPECT_TRUE(log.Contains(platform::LogType::Exception, "Failing"));
  // The next call starts from the first listener again.
  event->Invoke();
  // The failing listener is still subscribed, so it stops the second call at the same place and
  // "after" is again not reached.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"before", "before"}));
  event->RemoveAllListener();
}

}  // namespace
