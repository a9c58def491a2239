// A multicast event: listeners run in the order they were added, over the list as it stood when
// Invoke began. A listener added as a member function is identified by (receiver, member
// function), so it can be removed the same way it was added.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace platform {

// Identity of a listener: an id for plain callables, or receiver plus member function.
struct ListenerKey {
  const void* receiver = nullptr;
  std::array<unsigned char, 32> method{};
  uint64_t id = 0;
  bool operator==(const ListenerKey&) const = default;

  template <class C, class M>
  static ListenerKey Member(const C* receiver, M method) {
    static_assert(sizeof(M) <= 32, "member function pointer too large");
    ListenerKey key;
    key.receiver = receiver;
    std::memcpy(key.method.data(), &method, sizeof(M));
    return key;
  }
};

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  // Returns a key that Remove accepts.
  ListenerKey Add(Callback callback) {
    ListenerKey key;
    key.id = ++nextId_;
    listeners_.push_back({key, std::move(callback)});
    return key;
  }
  template <class C>
  ListenerKey Add(C* receiver, void (C::*method)(Args...)) {
    ListenerKey key = ListenerKey::Member(receiver, method);
    listeners_.push_back({key, [receiver, method](Args... a) { (receiver->*method)(a...); }});
    return key;
  }
  // Removes the most recently added listener with this key; false when there was none.
  bool Remove(const ListenerKey& key) {
    for (size_t i = listeners_.size(); i-- > 0;) {
      if (listeners_[i].key == key) {
        listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  template <class C>
  bool Remove(C* receiver, void (C::*method)(Args...)) {
    return Remove(ListenerKey::Member(receiver, method));
  }
  void Clear() { listeners_.clear(); }
  size_t size() const { return listeners_.size(); }
  bool empty() const { return listeners_.empty(); }

  // Calls every listener present when the call began, even if one removes another meanwhile.
  void Invoke(Args... args) const {
    if (listeners_.empty()) return;
    if (listeners_.size() == 1) {  // common case without a copy
      Callback cb = listeners_.front().callback;
      cb(args...);
      return;
    }
    std::vector<Entry> snapshot = listeners_;
    for (auto& e : snapshot) e.callback(args...);
  }

 private:
  struct Entry {
    ListenerKey key;
    Callback callback;
  };
  std::vector<Entry> listeners_;
  uint64_t nextId_ = 0;
};

}  // namespace platform
