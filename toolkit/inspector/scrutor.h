// The inspector's scan: which members of live behaviours a tester may read, change or call. A
// developer marks a field or method with the "Command" annotation when registering its class
// (platform/reflection/type_registry.h), for example
//
//   type.Field("size", &UAHand::size).Annotate("Command", {{"rangeFloat", {0, 20}}});
//   type.Method("Change", &UAHand::Change).Annotate("Command", {{"description", "..."}});
//
// and Scan turns the live behaviours into one record per behaviour that has marked members:
// its marked methods (public or not, inherited included), then its marked public fields.
// Non-public fields are never listed. The records hold the behaviours by handle, so a record
// whose behaviour was destroyed since the scan reads as empty. Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
struct Annotation;
struct FieldInfo;
struct MethodInfo;
}  // namespace platform

namespace VantoraTools::Scrutor {

class Scrutor {
 public:
  Scrutor() = delete;

  // The "Command" annotation's arguments. Each way of writing it sets one of them; the others
  // keep their defaults ("none").
  struct Command {
    std::string description;
    int stepInt = 0;
    std::pair<int, int> rangeInt{0, 0};
    float stepFloat = 0;
    std::pair<float, float> rangeFloat{0, 0};

    Command() = default;
    explicit Command(std::string pDescription) : description(std::move(pDescription)) {}
    // Read from an annotation's arguments ({"description": ..., "stepInt": ..., "rangeInt":
    // [min, max], "stepFloat": ..., "rangeFloat": [min, max]}); arguments of the wrong shape
    // keep their defaults.
    static Command FromAnnotation(const platform::Annotation& annotation);
  };

  struct FieldReference {
    std::string field;
    Command attribute;
  };

  struct MethodReference {
    const platform::MethodInfo* info = nullptr;
    Command attribute;
  };

  struct Minion {
    platform::Handle<platform::Behaviour> behaviour;
    std::vector<FieldReference> fields;
    std::vector<MethodReference> methods;
  };

  // The result of the last scan.
  static std::vector<Minion>& minions();

  // Rebuilds minions() from `behaviours`, in their order.
  static void Scan(const std::vector<platform::Behaviour*>& behaviours);

  // The annotation's name on registered members.
  static constexpr const char* kCommand = "Command";

 private:
  static Minion& GetMinion(platform::Behaviour& behaviour);
  static void Field(platform::Behaviour& behaviour, const std::string& field,
                    const Command& attribute);
  static void Method(platform::Behaviour& behaviour, const platform::MethodInfo& info,
                     const Command& attribute);
};

}  // namespace VantoraTools::Scrutor
