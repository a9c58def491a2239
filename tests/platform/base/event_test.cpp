// The event's listener order and removal, and its scoped connections: detaching on destruction,
// on move assignment and on Disconnect, surviving their event, and detaching during a raise.
#include "platform/base/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

struct Recorder {
  std::vector<std::string> calls;
  void A() { calls.push_back("A"); }
  void B() { calls.push_back("B"); }
};

TEST(EventTest, ListenersRunInOrderAndLeaveByKeyOrByMember) {
  Event<int> event;
  std::vector<std::string> got;
  const ListenerKey first = event.Add([&](int v) { got.push_back("1:" + std::to_string(v)); });
  event.Add([&](int v) { got.push_back("2:" + std::to_string(v)); });
  Recorder recorder;
  Event<> plain;
  plain.Add(&recorder, &Recorder::A);
  plain.Add(&recorder, &Recorder::B);
  plain.Add(&recorder, &Recorder::A);

  event.Invoke(7);
  EXPECT_TRUE(event.Remove(first));
  EXPECT_FALSE(event.Remove(first));
  event.Invoke(8);
  EXPECT_EQ(got, (std::vector<std::string>{"1:7", "2:7", "2:8"}));

  // The most recent of two equal member listeners goes first.
  EXPECT_TRUE(plain.Remove(&recorder, &Recorder::A));
  plain.Invoke();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"A", "B"}));
  Event<> none;
  none.Invoke();  // nothing to call, nothing happens
  EXPECT_TRUE(none.empty());
}

TEST(EventTest, ARaiseCallsTheListenersPresentWhenItBegan) {
  Event<> event;
  std::vector<std::string> got;
  ListenerKey second;
  event.Add([&] {
    got.push_back("1");
    event.Remove(second);                       // still runs in this raise
    event.Add([&] { got.push_back("late"); });  // runs from the next raise on
  });
  second = event.Add([&] { got.push_back("2"); });
  event.Invoke();
  event.Invoke();
  EXPECT_EQ(got, (std::vector<std::string>{"1", "2", "1", "late"}));
}

TEST(EventTest, ConnectionDetachesOnDestructionDisconnectAndMoveAssignment) {
  Event<> event;
  std::vector<std::string> got;
  {
    ScopedConnection one = event.Connect([&] { got.push_back("1"); });
    ScopedConnection moved = std::move(one);
    EXPECT_FALSE(one.connected());
    EXPECT_TRUE(moved.connected());
    event.Invoke();
    ScopedConnection two = event.Connect([&] { got.push_back("2"); });
    event.Invoke();
    moved = std::move(two);  // listener 1 leaves, listener 2 stays with `moved`
    EXPECT_EQ(event.size(), 1u);
    event.Invoke();
    ScopedConnection three = event.Connect([&] { got.push_back("3"); });
    three.Disconnect();
    three.Disconnect();  // twice is harmless
    EXPECT_FALSE(three.connected());
    event.Invoke();
  }
  EXPECT_TRUE(event.empty());
  event.Invoke();
  EXPECT_EQ(got, (std::vector<std::string>{"1", "1", "2", "2", "2"}));
}

TEST(EventTest, ConnectionOutlivesItsEventAndFollowsItsMoves) {
  std::vector<std::string> got;
  ScopedConnection kept;
  {
    auto event = std::make_unique<Event<>>();
    kept = event->Connect([&] { got.push_back("x"); });
    Event<> moved = std::move(*event);
    event.reset();
    EXPECT_TRUE(kept.connected());
    moved.Invoke();
    // The copy has no share in a connected listener.
    Event<> copy = moved;
    EXPECT_TRUE(copy.empty());
  }
  EXPECT_FALSE(kept.connected());
  kept.Disconnect();  // its event is gone: nothing to do, and no fault
  EXPECT_EQ(got, (std::vector<std::string>{"x"}));

  Event<> cleared;
  ScopedConnection dropped = cleared.Connect([] {});
  cleared.Clear();
  EXPECT_FALSE(dropped.connected());
}

TEST(EventTest, ConnectionDetachedDuringARaiseIsSkipped) {
  // A listener that ends the owner of a later one (say, destroys it) must not call into it.
  Event<> event;
  std::vector<std::string> got;
  auto owner = std::make_unique<Recorder>();
  std::optional<ScopedConnection> ownerConnection;
  ScopedConnection first = event.Connect([&] {
    got.push_back("first");
    ownerConnection.reset();
    owner.reset();
  });
  ownerConnection = event.Connect(owner.get(), &Recorder::A);
  ScopedConnection last = event.Connect([&] { got.push_back("last"); });
  event.Invoke();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "last"}));
  EXPECT_EQ(event.size(), 2u);
}

TEST(EventTest, KeysAndConnectionsDoNotReachEachOther) {
  Event<> event;
  Recorder recorder;
  ScopedConnection connection = event.Connect(&recorder, &Recorder::A);
  event.Add(&recorder, &Recorder::A);
  // Removing by member removes the keyed listener, not the connected one.
  EXPECT_TRUE(event.Remove(&recorder, &Recorder::A));
  EXPECT_FALSE(event.Remove(&recorder, &Recorder::A));
  event.Invoke();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"A"}));
  EXPECT_TRUE(connection.connected());
}

}  // namespace
}  // namespace platform
