/*
 * Turns a JSON command into calls by reflection. Nothing is invoked until the build, the command's
 * shape, the type, the annotation and the targets have passed; the calls then run one after
 * another and are counted.
 */
#include "platform/engine/tester_command.h"

#include <vector>

#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {

namespace {

TesterCommandResult Refused(std::string why) {
  return {0, "tester command refused: " + std::move(why)};
}

}  // namespace

TesterCommandResult RunTesterCommand(Engine& engine, const Json& command) {
  if (!engine.config().tester)
    return Refused("commands run only in a tester build (--tester, ?tester=1)");
  // Each || stops at the first failed test, so a key is read only once it is known to exist.
  if (!command.is_object() || !command.contains("type") || !command["type"].is_string() ||
      !command.contains("method") || !command["method"].is_string())
    return Refused("expected {\"type\": TEXT, \"method\": TEXT, \"args\": [...]}, got " +
                   command.dump());
  if (command.contains("args") && !command["args"].is_array())
    return Refused("\"args\" must be an array, got " + command["args"].dump());
  const std::string typeName = command["type"].get<std::string>();
  const std::string methodName = command["method"].get<std::string>();

  const TypeRegistry& registry = TypeRegistry::Global();
  const TypeInfo* type = registry.Find(typeName);
  if (!type) return Refused("no registered type named '" + typeName + "'");
  const MethodInfo* method = type->FindMethod(methodName);
  // A method without the annotation gets the same answer as a missing one.
  if (!method || !method->FindAnnotation("Command"))
    return Refused(typeName + " has no tester command '" + methodName + "'");

  std::vector<Json> args;
  if (command.contains("args"))
    for (const Json& a : command["args"]) args.push_back(a);
  // Handles, since a call may destroy or create behaviours.
  std::vector<Handle<Behaviour>> targets;
  // The list is complete before the first call, so behaviours created by a call are not called
  // themselves.
  for (Behaviour* b : engine.FindObjectsOfType<Behaviour>())
    if (b->isActiveAndEnabled() && type->IsInstance(*b)) targets.emplace_back(b);
  if (targets.empty()) return Refused("no active " + typeName + " in the loaded scenes");

  TesterCommandResult result;
  for (const Handle<Behaviour>& target : targets) {
    Behaviour* b = target.get();
    // Gone through an earlier call: skipped and not counted.
    if (!b) continue;
    try {
      method->Invoke(*b, args);
      ++result.called;
    } catch (const ContentError& e) {
      // Earlier calls stand: if the third target throws, called is 2 and error is set. Other
      // exception types pass to the caller.
      result.error = std::string("tester command refused: ") + e.what();
      return result;
    }
  }
  return result;
}

}  // namespace platform
