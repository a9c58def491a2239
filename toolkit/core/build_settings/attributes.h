// The toolkit's authoring annotations. In the reflection registry an annotation is a name with
// JSON arguments on a type, field or method; these classes give each one its name and its values.
// Only ScriptExecutionOrderAttribute mirrors something the running game does (Behaviour's
// ExecutionOrder, which the classes carrying it override); the others are markers for authoring
// tools and have no effect at run time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/json_io.h"
#include "platform/reflection/type_registry.h"

namespace VantoraTools::Core::Attributes {

// Markers on operations of the authoring tools.
struct SetupBuildSettingAttribute {
  static constexpr const char* kAnnotation = "SetupBuildSettingAttribute";
};
struct SetupBuildSettingJSONAttribute {
  static constexpr const char* kAnnotation = "SetupBuildSettingJSONAttribute";
};

// Markers on fields and properties for how the authoring tools present the value.
struct HideInNormalInspectorAttribute {
  static constexpr const char* kAnnotation = "HideInNormalInspectorAttribute";
};
struct LayerDropdownAttribute {
  static constexpr const char* kAnnotation = "LayerDropdownAttribute";
};
struct TagDropdownAttribute {
  static constexpr const char* kAnnotation = "TagDropdownAttribute";
};

// A scripting symbol that must be defined when the annotated element is present. The annotation
// itself belongs to the symbol "VANTORACORE".
class ScriptingSymbolAttribute {
 public:
  static constexpr const char* kAnnotation = "ScriptingSymbolAttribute";
  static constexpr const char* kOwnSymbol = "VANTORACORE";

  explicit ScriptingSymbolAttribute(std::string _value) : value(std::move(_value)) {}
  const std::string& Value() const { return value; }
  platform::Json ToJson() const { return platform::Json{{"value", value}}; }

 private:
  std::string value;
};

// A class's place in the per-frame order of scripts, lower first.
class ScriptExecutionOrderAttribute {
 public:
  static constexpr const char* kAnnotation = "ScriptExecutionOrderAttribute";

  constexpr explicit ScriptExecutionOrderAttribute(int32_t _executionOrder)
      : executionOrder(_executionOrder) {}
  constexpr int32_t ExecutionOrder() const { return executionOrder; }
  platform::Json ToJson() const { return platform::Json{{"executionOrder", executionOrder}}; }

  template <class C>
  void AnnotateType(platform::TypeBuilder<C>& type) const {
    type.AnnotateType(kAnnotation, ToJson());
  }

 private:
  int32_t executionOrder;
};

}  // namespace VantoraTools::Core::Attributes
