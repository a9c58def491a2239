// An event a control raises (a click, a new value) that content can wire to behaviours' public
// operations, plus listeners added by code at run time.
//
// Authored (persistent) calls name a target component, one of its registered methods and
// optionally a fixed argument. Without a fixed argument the event's own arguments are passed when
// the method takes them, and nothing otherwise (so a parameterless operation can follow a slider).
// Wiring is checked when it is made: a method that does not exist or whose parameters do not fit
// is refused with a message naming the object, the control and the operation (a content error
// while loading). Persistent calls run first, in authored order, then run-time listeners in the
// order they were added. A call whose target has been destroyed is skipped.
//
// JSON form (the field holds a list):
//   [{"target": {"ref": "Canvas/Panel", "component": "DebugTool"}, "method": "OnDebugBtn"},
//    {"target": {...}, "method": "SetLevel", "argument": 3}]
// Instantiate copies the persistent calls (a target inside the copied tree points at the copy);
// run-time listeners stay with the original.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/event.h"
#include "platform/base/json_io.h"
#include "platform/reflection/field_codec.h"
#include "platform/scene/component.h"

namespace platform {

struct MethodInfo;

struct PersistentCall {
  Handle<Object> target;   // a component, or a scene object
  std::string targetType;  // registered full name of the target's class
  std::string method;
  std::optional<Json> argument;  // fixed argument, or none
  // Resolved when the call is made or loaded.
  const MethodInfo* resolved = nullptr;
  bool passEventArguments = false;
};

// The untyped part of an authored event: checking, calling, reading and writing the calls.
class PersistentCallList {
 public:
  // Checks a call against the target's registered methods for an event whose arguments have the
  // given type names. Returns an empty text when it fits, the reason otherwise.
  static std::string Check(PersistentCall& call, const std::vector<std::string>& eventArgTypes);
  // Adds a checked call; false (and the reason logged as an error) when it does not fit.
  bool Add(Object& target, std::string method, std::optional<Json> argument,
           const std::vector<std::string>& eventArgTypes);
  void Invoke(const std::vector<Json>& eventArgs) const;

  Json ToJson() const;
  // Reads and checks the authored list; throws ContentError naming the object, control and
  // operation when a call does not fit.
  void FromJson(const Json& in, LoadContext& context,
                const std::vector<std::string>& eventArgTypes);
  void CopyFrom(const PersistentCallList& src, const CopyContext& context);

  std::vector<PersistentCall> calls;
};

template <class... Args>
class AuthoredEvent {
 public:
  using Callback = std::function<void(Args...)>;

  // --- Run-time listeners ---
  ListenerKey AddListener(Callback callback) { return runtime_.Add(std::move(callback)); }
  template <class C>
  ListenerKey AddListener(C* receiver, void (C::*method)(Args...)) {
    return runtime_.Add(receiver, method);
  }
  bool RemoveListener(const ListenerKey& key) { return runtime_.Remove(key); }
  template <class C>
  bool RemoveListener(C* receiver, void (C::*method)(Args...)) {
    return runtime_.Remove(receiver, method);
  }
  // Removes the run-time listeners; authored calls stay.
  void RemoveAllListeners() { runtime_.Clear(); }

  // --- Authored calls ---
  // Wires a registered method of `target`, as content does. False (logged) when it does not fit.
  bool AddPersistentListener(Object& target, std::string method,
                             std::optional<Json> argument = std::nullopt) {
    return persistent_.Add(target, std::move(method), std::move(argument), ArgTypes());
  }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.calls.size()); }
  PersistentCallList& persistentCalls() { return persistent_; }
  const PersistentCallList& persistentCalls() const { return persistent_; }

  void Invoke(Args... args) const {
    if (!persistent_.calls.empty())
      persistent_.Invoke({FieldCodec<std::decay_t<Args>>::ToJson(args)...});
    runtime_.Invoke(args...);
  }

  static std::vector<std::string> ArgTypes() {
    return {FieldCodec<std::decay_t<Args>>::TypeName()...};
  }

 private:
  PersistentCallList persistent_;
  Event<Args...> runtime_;
};

template <class... Args>
struct FieldCodec<AuthoredEvent<Args...>> {
  static std::string TypeName() {
    std::string name = "Event<";
    const auto types = AuthoredEvent<Args...>::ArgTypes();
    for (size_t i = 0; i < types.size(); ++i) name += (i ? ", " : "") + types[i];
    return name + ">";
  }
  static void FromJson(AuthoredEvent<Args...>& out, const Json& in, LoadContext& context) {
    out.persistentCalls().FromJson(in, context, AuthoredEvent<Args...>::ArgTypes());
  }
  static Json ToJson(const AuthoredEvent<Args...>& value) {
    return value.persistentCalls().ToJson();
  }
  static void Copy(AuthoredEvent<Args...>& dst, const AuthoredEvent<Args...>& src,
                   const CopyContext& context) {
    dst.persistentCalls().CopyFrom(src.persistentCalls(), context);
  }
};

}  // namespace platform
