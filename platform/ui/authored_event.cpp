/*
 * Checks, stores, calls, saves and copies the wired calls of an event. A call enters through Add
 * from code or FromJson from content; both run Check, which finds the method by name and stores it
 * in `resolved`, along with the choice whether the event's arguments are passed. Invoke then works
 * from those stored results without looking anything up. ToJson writes the target and the method's
 * name but not the resolved pointer, so FromJson resolves the name again.
 */
#include "platform/ui/authored_event.h"

#include <exception>

#include "platform/base/log.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

namespace platform {

namespace {

// "Canvas/Panel/Button", for messages.
std::string PathOf(const Object* object) {
  // A component is shown by the path of its scene object; null fails both casts and ends as "(no
  // object)".
  const SceneObject* so = dynamic_cast<const SceneObject*>(object);
  if (!so)
    if (auto* c = dynamic_cast<const Component*>(object)) so = &c->gameObject();
  if (!so) return "(no object)";
  std::string path = so->name();
  for (const Transform* t = so->transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace

std::string PersistentCallList::Check(PersistentCall& call,
                                      const std::vector<std::string>& eventArgTypes) {
  const TypeRegistry& registry = TypeRegistry::Global();
  const TypeInfo* type = nullptr;
  // A live target decides the class, and its full name replaces whatever targetType held; the name
  // alone is used when there is no live object.
  if (Object* target = call.target.get()) {
    type = registry.TypeOf(*target);
    if (!type) return "the target's class is not registered";
    call.targetType = type->fullName;
  } else if (!call.targetType.empty()) {
    type = registry.Find(call.targetType);
    if (!type) return "no class named '" + call.targetType + "'";
  } else {
    return "the call has no target";
  }
  const MethodInfo* method = type->FindMethod(call.method);
  const std::string operation = type->fullName + "." + call.method;
  if (!method) return "operation '" + operation + "' does not exist";
  // True when no parameter from index `first` on lacks a default, which includes `first` at or
  // past the end. For (a, b = 1), requiredFrom(0) is false and requiredFrom(1) is true.
  auto requiredFrom = [&](size_t first) {
    for (size_t i = first; i < method->params.size(); ++i)
      if (!method->params[i].defaultValue) return false;
    return true;
  };
  call.resolved = method;
  call.passEventArguments = false;
  if (call.argument) {
    if (method->params.empty())
      return "operation '" + operation + "' takes no argument, but one is given";
    if (!requiredFrom(1)) return "operation '" + operation + "' needs more than one argument";
    return {};
  }
  // The event's types must match the leading parameters by exact name. For an event giving (A): a
  // method (A, B = default) gets the argument, a method () fails the size test and is called with
  // nothing, and a method (B) without a default is refused. An event without arguments skips this
  // and needs only a method that can be called with none.
  bool eventArgsFit = !eventArgTypes.empty() && method->params.size() >= eventArgTypes.size();
  for (size_t i = 0; eventArgsFit && i < eventArgTypes.size(); ++i)
    eventArgsFit = method->params[i].typeName == eventArgTypes[i];
  if (eventArgsFit && requiredFrom(eventArgTypes.size())) {
    call.passEventArguments = true;
    return {};
  }
  if (requiredFrom(0)) return {};
  // Invoke skips a call whose `resolved` is null, so a call refused here cannot run the method
  // found above.
  call.resolved = nullptr;
  std::string wanted;
  for (const std::string& t : eventArgTypes) wanted += (wanted.empty() ? "" : ", ") + t;
  return "operation '" + operation + "' needs arguments that the event (" +
         (wanted.empty() ? std::string("none") : wanted) + ") does not give";
}

bool PersistentCallList::Add(Object& target, std::string method, std::optional<Json> argument,
                             const std::vector<std::string>& eventArgTypes) {
  PersistentCall call;
  call.target = &target;
  call.method = std::move(method);
  call.argument = std::move(argument);
  const std::string problem = Check(call, eventArgTypes);
  if (!problem.empty()) {
    Log::Error("[UI] " + PathOf(&target) + ": cannot wire to " + call.method + ": " + problem);
    return false;
  }
  calls.push_back(std::move(call));
  return true;
}

void PersistentCallList::Invoke(const std::vector<Json>& eventArgs) const {
  static const std::vector<Json> kNone;
  // Copies of the targets first: a call may change this list (a control destroying itself).
  const std::vector<PersistentCall> snapshot = calls;
  for (const PersistentCall& call : snapshot) {
    // The snapshot holds handles, so a target destroyed by an earlier call in this loop reads as
    // null here and is skipped.
    Object* target = call.target.get();
    if (!target || !call.resolved) continue;
    // A fixed argument wins over the event's own. The conditional yields a temporary vector, and
    // binding it to a const reference keeps it alive until the end of this iteration.
    const std::vector<Json>& args = call.argument             ? std::vector<Json>{*call.argument}
                                    : call.passEventArguments ? eventArgs
                                                              : kNone;
    try {
      call.resolved->Invoke(*target, args);
    } catch (const std::exception& e) {
      Log::Error("[UI] " + PathOf(target) + ": " + call.targetType + "." + call.method +
                 " failed: " + e.what());
    }
  }
}

Json PersistentCallList::ToJson() const {
  Json out = Json::array();
  for (const PersistentCall& call : calls) {
    Json entry = Json::object();
    entry["target"] = detail::ReferenceToJson(call.target.get());
    entry["method"] = call.method;
    // Written only when present, since FromJson takes the key's presence as a fixed argument.
    if (call.argument) entry["argument"] = *call.argument;
    out.push_back(std::move(entry));
  }
  return out;
}

void PersistentCallList::FromJson(const Json& in, LoadContext& context,
                                  const std::vector<std::string>& eventArgTypes) {
  // Calls are gathered here and moved into `calls` only at the end, so an entry that fails to load
  // leaves the old list whole.
  std::vector<PersistentCall> loaded;
  if (in.is_null()) {
    calls.clear();
    return;
  }
  if (!in.is_array()) context.FailReference("expected a list of calls");
  const TypeRegistry& registry = TypeRegistry::Global();
  for (size_t i = 0; i < in.size(); ++i) {
    auto scope = context.Index(i);
    const Json& entry = in[i];
    if (!entry.is_object())
      context.FailReference("expected a call {\"target\": ..., \"method\": ...}");
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "target" && it.key() != "method" && it.key() != "argument")
        context.FailReference("unknown key '" + it.key() + "' in a call");
    PersistentCall call;
    {
      auto m = context.Member("method");
      if (!entry.contains("method")) context.FailReference("missing \"method\"");
      if (!entry["method"].is_string()) context.FailReference("expected the method's name as text");
      call.method = entry["method"].get<std::string>();
    }
    {
      auto t = context.Member("target");
      if (!entry.contains("target") || !entry["target"].is_object())
        context.FailReference("expected a target {\"ref\": \"path\", \"component\": \"Type\"}");
      const Json& ref = entry["target"];
      const TypeInfo* wanted = nullptr;
      if (ref.contains("component")) {
        if (!ref["component"].is_string()) context.FailReference("expected a component type name");
        call.targetType = ref["component"].get<std::string>();
        wanted = registry.Find(call.targetType);
        if (!wanted) context.FailReference("no component class named '" + call.targetType + "'");
      } else {
        wanted = registry.TypeOf<SceneObject>();
        call.targetType = wanted ? wanted->fullName : "";
      }
      if (!wanted) context.FailReference("scene objects are not registered");
      call.target = context.ResolveReference(ref, *wanted);
    }
    if (entry.contains("argument")) call.argument = entry["argument"];
    const std::string problem = Check(call, eventArgTypes);
    if (!problem.empty()) context.FailReference(call.method + ": " + problem);
    loaded.push_back(std::move(call));
  }
  calls = std::move(loaded);
}

void PersistentCallList::CopyFrom(const PersistentCallList& src, const CopyContext& context) {
  calls = src.calls;
  // `resolved` and passEventArguments are kept without a new Check, which relies on the remapped
  // target having the class of the original.
  for (PersistentCall& call : calls) call.target = context.Remap(call.target.get());
}

}  // namespace platform
