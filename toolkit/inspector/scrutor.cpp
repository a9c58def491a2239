/*
 * Builds the list of marked members in one static vector that Scan empties and refills. Scan walks
 * a behaviour's registered methods and then its fields, turns each annotation it finds into a
 * Command, and hands it to Method or Field, which find or add the behaviour's record through
 * GetMinion. A record is thus made on the first marked member, and a behaviour without marks gets
 * none.
 */
#include "toolkit/inspector/scrutor.h"

#include "platform/reflection/type_registry.h"

namespace VantoraTools::Scrutor {
namespace {

bool IsNumber(const platform::Json& value) { return value.is_number(); }

template <class T>
bool ReadPair(const platform::Json& value, std::pair<T, T>& out) {
  // Both elements are checked before out is written, so a malformed pair such as [1] or [1, "x"]
  // leaves the caller's default whole.
  if (!value.is_array() || value.size() != 2 || !IsNumber(value[0]) || !IsNumber(value[1]))
    return false;
  out = {value[0].get<T>(), value[1].get<T>()};
  return true;
}

}  // namespace

Scrutor::Command Scrutor::Command::FromAnnotation(const platform::Annotation& annotation) {
  Command command;
  const platform::Json& args = annotation.args;
  if (!args.is_object()) return command;
  if (auto it = args.find("description"); it != args.end() && it->is_string())
    command.description = it->get<std::string>();
  // A step of 1.5 is not an integer and leaves stepInt at 0, while stepFloat below takes whole
  // numbers too.
  if (auto it = args.find("stepInt"); it != args.end() && it->is_number_integer())
    command.stepInt = it->get<int>();
  if (auto it = args.find("stepFloat"); it != args.end() && it->is_number())
    command.stepFloat = it->get<float>();
  if (auto it = args.find("rangeInt"); it != args.end()) ReadPair(*it, command.rangeInt);
  if (auto it = args.find("rangeFloat"); it != args.end()) ReadPair(*it, command.rangeFloat);
  return command;
}

std::vector<Scrutor::Minion>& Scrutor::minions() {
  static std::vector<Minion> list;
  return list;
}

Scrutor::Minion& Scrutor::GetMinion(platform::Behaviour& behaviour) {
  for (Minion& minion : minions())
    if (minion.behaviour.get() == &behaviour) return minion;
  // Adding may move the whole vector, so a reference returned earlier must not be kept across
  // calls; Field and Method use theirs at once.
  Minion& added = minions().emplace_back();
  added.behaviour = platform::Handle<platform::Behaviour>(&behaviour);
  return added;
}

void Scrutor::Field(platform::Behaviour& behaviour, const std::string& field,
                    const Command& attribute) {
  GetMinion(behaviour).fields.push_back({field, attribute});
}

void Scrutor::Method(platform::Behaviour& behaviour, const platform::MethodInfo& info,
                     const Command& attribute) {
  // Only the address of info is stored, so the registry's entry has to outlive the record.
  GetMinion(behaviour).methods.push_back({&info, attribute});
}

void Scrutor::Scan(const std::vector<platform::Behaviour*>& behaviours) {
  minions().clear();
  const platform::TypeRegistry& registry = platform::TypeRegistry::Global();
  for (platform::Behaviour* behaviour : behaviours) {
    if (!behaviour) continue;
    const platform::TypeInfo* type = registry.TypeOf(*behaviour);
    if (!type) continue;
    for (const platform::MethodInfo* method : type->AllMethods())
      if (const platform::Annotation* command = method->FindAnnotation(kCommand))
        Method(*behaviour, *method, Command::FromAnnotation(*command));
    for (const platform::FieldInfo* field : type->AllFields()) {
      if (!field->isPublic) continue;
      if (const platform::Annotation* command = field->FindAnnotation(kCommand))
        Field(*behaviour, field->name, Command::FromAnnotation(*command));
    }
  }
}

}  // namespace VantoraTools::Scrutor
