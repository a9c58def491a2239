// A multicast event: listeners run in the order they were added, over the list as it stood when
// Invoke began. A listener added as a member function is identified by (receiver, member
// function), so it can be removed the same way it was added. Connect instead returns a
// ScopedConnection that keeps the listener attached while it lives, like LogSubscription does for
// the log: an owner that holds its connections as members leaves every event it joined when it is
// destroyed, and no pair of add and remove calls has to be kept in step by hand.
// Single-threaded: call only from the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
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
class Event;

// Keeps one listener of an Event attached while it lives; destroying it, assigning another
// connection to it or calling Disconnect detaches the listener. Movable, not copyable. Safe to
// destroy at any time: after its event is gone (it then does nothing), and while the event is
// being raised (a listener detached during a raise is skipped for the rest of that raise).
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(ScopedConnection&& other) noexcept
      : listeners_(std::move(other.listeners_)), detach_(other.detach_), id_(other.id_) {
    other.Forget();
  }
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      listeners_ = std::move(other.listeners_);
      detach_ = other.detach_;
      id_ = other.id_;
      other.Forget();
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { Disconnect(); }

  // Detaches the listener now; it is not called again.
  void Disconnect() {
    if (std::shared_ptr<void> listeners = listeners_.lock()) detach_(listeners.get(), id_, true);
    Forget();
  }
  // Whether the listener is still attached: false once disconnected, moved from, removed from
  // its event (Clear) or when the event is gone.
  bool connected() const {
    const std::shared_ptr<void> listeners = listeners_.lock();
    return listeners && detach_(listeners.get(), id_, false);
  }

 private:
  template <class...>
  friend class Event;
  // Finds the listener `id` in a list; with `remove`, detaches it. Whether it was there.
  using Detach = bool (*)(void* listeners, uint64_t id, bool remove);

  ScopedConnection(std::weak_ptr<void> listeners, Detach detach, uint64_t id)
      : listeners_(std::move(listeners)), detach_(detach), id_(id) {}
  void Forget() {
    listeners_.reset();
    detach_ = nullptr;
    id_ = 0;
  }

  std::weak_ptr<void> listeners_;
  Detach detach_ = nullptr;
  uint64_t id_ = 0;
};

template <class... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  // A copy has the same listeners kept by key, called through it independently; listeners kept by
  // a connection belong to the original only. A moved event takes its listeners and connections
  // along.
  Event(const Event& other) { CopyFrom(other); }
  Event& operator=(const Event& other) {
    if (this != &other) {
      listeners_.reset();
      CopyFrom(other);
    }
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  // ---- Listeners kept by key ----
  // Returns a key that Remove accepts.
  ListenerKey Add(Callback callback) {
    Listeners& list = listeners();
    ListenerKey key;
    key.id = ++list.nextId;
    list.Append(key, std::move(callback));
    return key;
  }
  template <class C>
  ListenerKey Add(C* receiver, void (C::*method)(Args...)) {
    ListenerKey key = ListenerKey::Member(receiver, method);
    listeners().Append(key, [receiver, method](Args... a) { (receiver->*method)(a...); });
    return key;
  }
  // Removes the most recently added listener with this key; false when there was none. A
  // listener removed while the event is being raised still runs in that raise.
  bool Remove(const ListenerKey& key) {
    if (!listeners_) return false;
    auto& entries = listeners_->entries;
    for (size_t i = entries.size(); i-- > 0;) {
      if (entries[i]->key == key) {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }
  template <class C>
  bool Remove(C* receiver, void (C::*method)(Args...)) {
    return Remove(ListenerKey::Member(receiver, method));
  }

  // ---- Listeners kept by a connection ----
  // The listener stays attached until the returned connection is destroyed or disconnected.
  // Remove does not reach it.
  [[nodiscard]] ScopedConnection Connect(Callback callback) {
    Listeners& list = listeners();
    ListenerKey key;
    key.id = ++list.nextId;
    list.Append(key, std::move(callback), true);
    return ScopedConnection(listeners_, &Listeners::Detach, key.id);
  }
  template <class C>
  [[nodiscard]] ScopedConnection Connect(C* receiver, void (C::*method)(Args...)) {
    return Connect([receiver, method](Args... a) { (receiver->*method)(a...); });
  }

  // Drops every listener; their connections read as disconnected.
  void Clear() {
    if (listeners_) listeners_->entries.clear();
  }
  size_t size() const { return listeners_ ? listeners_->entries.size() : 0; }
  bool empty() const { return size() == 0; }

  // Calls every listener present when the call began, even if one removes another meanwhile;
  // one whose connection is detached meanwhile is skipped.
  void Invoke(Args... args) const {
    if (!listeners_ || listeners_->entries.empty()) return;
    const auto& entries = listeners_->entries;
    if (entries.size() == 1) {  // common case without a copy of the list
      const std::shared_ptr<Entry> only = entries.front();
      only->callback(args...);
      return;
    }
    const std::vector<std::shared_ptr<Entry>> snapshot = entries;
    for (const auto& entry : snapshot)
      if (!entry->detached) entry->callback(args...);
  }

 private:
  struct Entry {
    ListenerKey key;
    Callback callback;
    bool connected = false;  // kept by a connection rather than by key
    bool detached = false;   // set by the entry's connection; a raise under way skips it
  };
  // Shared with the connections (weakly), so that they outlive neither the list nor its moves.
  struct Listeners {
    std::vector<std::shared_ptr<Entry>> entries;
    uint64_t nextId = 0;

    void Append(const ListenerKey& key, Callback callback, bool connected = false) {
      entries.push_back(std::make_shared<Entry>(Entry{key, std::move(callback), connected}));
    }
    static bool Detach(void* self, uint64_t id, bool remove) {
      auto& entries = static_cast<Listeners*>(self)->entries;
      for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!(*it)->connected || (*it)->key.id != id) continue;
        if (remove) {
          (*it)->detached = true;
          entries.erase(it);
        }
        return true;
      }
      return false;
    }
  };

  Listeners& listeners() {
    if (!listeners_) listeners_ = std::make_shared<Listeners>();
    return *listeners_;
  }
  void CopyFrom(const Event& other) {
    if (!other.listeners_) return;
    Listeners& list = listeners();
    list.nextId = other.listeners_->nextId;
    for (const auto& entry : other.listeners_->entries)
      if (!entry->connected) list.Append(entry->key, entry->callback);
  }

  std::shared_ptr<Listeners> listeners_;
};

}  // namespace platform
