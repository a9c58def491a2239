// The event bus: announcements between parts of a game that do not know each other. Each event is
// a class of its own, derived from EventBus::EventBusAction<> (no argument) or
// EventBus::EventBusAction<T> (one argument), adding nothing:
//
//   struct OnFinish : EventBus::EventBusAction<> {};
//   EventBus::Get<OnFinish>()->AddListener(this, &GameManager::OnLevelFinished);
//   EventBus::Get<OnFinish>()->Invoke();
//
// The bus keeps one object per event class, made on the first Get and kept (with its listeners)
// for the rest of the program: a listener whose receiver is destroyed stays attached unless it is
// removed. Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/base/event.h"
#include "toolkit/core/design_patterns/base_event_bus_action.h"

namespace VantoraTools::Core::DesignPatterns {

namespace Helpers {
// Logs a listener's failure as an exception line naming the event class.
void ReportListenerFailure(std::type_index eventClass, const char* what);
}  // namespace Helpers

class EventBus {
 public:
  EventBus() = delete;

  template <class... Args>
  class EventBusAction;
  class EventBusHub;

  // The one event object of class E, made on the first request. Owned by the bus.
  template <class E>
  static E* Get();

 private:
  static EventBusHub& eventBusHub();
};

// The listeners of one event, in the order they were added. A handler is identified by the
// operation and the receiver it names: a member function on a receiver, or a plain function.
// Another callable (a lambda) is identified by the key that AddListener returns.
template <class... Args>
class EventBus::EventBusAction : public Helpers::BaseEventBusAction {
  static_assert(sizeof...(Args) <= 1, "an event carries no argument or one");

 public:
  using Callback = std::function<void(Args...)>;

  // Appends a listener; one added twice is called twice.
  template <class C, class B>
  requires std::is_base_of_v<B, C> platform::ListenerKey AddListener(C* receiver,
                                                                     void (B::*method)(Args...)) {
    B* target = receiver;
    return Append(platform::ListenerKey::Member(target, method),
                  [target, method](Args... a) { (target->*method)(a...); });
  }
  template <class C, class B>
  requires std::is_base_of_v<B, C> platform::ListenerKey AddListener(const C* receiver,
                                                                     void (B::*method)(Args...)
                                                                         const) {
    const B* target = receiver;
    return Append(platform::ListenerKey::Member(target, method),
                  [target, method](Args... a) { (target->*method)(a...); });
  }
  template <class F>
  requires std::is_same_v<F, void (*)(Args...)> platform::ListenerKey AddListener(F function) {
    return Append(FunctionKey(function), function);
  }
  // Any other callable; remove it with the returned key.
  platform::ListenerKey AddListener(Callback callback) {
    platform::ListenerKey key;
    key.id = ++nextId;
    return Append(key, std::move(callback));
  }

  // Removes the most recently added occurrence of the handler; nothing when it is not there.
  template <class C, class B>
  requires std::is_base_of_v<B, C>
  void RemoveListener(C* receiver, void (B::*method)(Args...)) {
    B* target = receiver;
    RemoveListener(platform::ListenerKey::Member(target, method));
  }
  template <class C, class B>
  requires std::is_base_of_v<B, C>
  void RemoveListener(const C* receiver, void (B::*method)(Args...) const) {
    const B* target = receiver;
    RemoveListener(platform::ListenerKey::Member(target, method));
  }
  template <class F>
  requires std::is_same_v<F, void (*)(Args...)>
  void RemoveListener(F function) { RemoveListener(FunctionKey(function)); }
  void RemoveListener(const platform::ListenerKey& key) {
    for (size_t i = callback.size(); i-- > 0;)
      if (callback[i].key == key) {
        callback.erase(callback.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
  }
  void RemoveAllListener() { callback.clear(); }
  size_t ListenerCount() const { return callback.size(); }

  // Calls the listeners present when the call began, in order; changes made by a listener take
  // effect from the next call. A listener that throws stops the rest for this call; the failure
  // is logged as an exception line and does not leave Invoke.
  void Invoke(Args... arg1) {
    if (callback.empty()) return;
    std::vector<Entry> snapshot = callback;
    try {
      for (Entry& e : snapshot) e.call(arg1...);
    } catch (const std::exception& failure) {
      Helpers::ReportListenerFailure(typeid(*this), failure.what());
    } catch (...) {
      Helpers::ReportListenerFailure(typeid(*this), "an exception of unknown type");
    }
  }

 protected:
  EventBusAction() = default;

 private:
  struct Entry {
    platform::ListenerKey key;
    Callback call;
  };
  static platform::ListenerKey FunctionKey(void (*function)(Args...)) {
    return platform::ListenerKey::Member(static_cast<const void*>(nullptr), function);
  }
  platform::ListenerKey Append(platform::ListenerKey key, Callback call) {
    callback.push_back({key, std::move(call)});
    return key;
  }

  std::vector<Entry> callback;
  uint64_t nextId = 0;
};

// The map from event class to its one object.
class EventBus::EventBusHub {
 public:
  template <class E>
  E* Get() {
    auto found = eventBusActions.find(typeid(E));
    Helpers::BaseEventBusAction* action =
        found != eventBusActions.end() ? found->second.get() : Bind<E>();
    return dynamic_cast<E*>(action);
  }

 private:
  using Factory = std::unique_ptr<Helpers::BaseEventBusAction> (*)();
  // Registers a new object of the class; a class already registered is logged as an error and
  // keeps its object.
  Helpers::BaseEventBusAction* Bind(std::type_index eventBusActionType, Factory make);
  template <class E>
  Helpers::BaseEventBusAction* Bind() {
    static_assert(std::is_base_of_v<Helpers::BaseEventBusAction, E>,
                  "an event class derives from EventBus::EventBusAction");
    return Bind(typeid(E), [] { return std::unique_ptr<Helpers::BaseEventBusAction>(new E()); });
  }

  std::unordered_map<std::type_index, std::unique_ptr<Helpers::BaseEventBusAction>> eventBusActions;
};

template <class E>
E* EventBus::Get() {
  return eventBusHub().Get<E>();
}

}  // namespace VantoraTools::Core::DesignPatterns
