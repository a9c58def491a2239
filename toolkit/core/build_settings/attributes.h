// The toolkit's authoring annotations. In the reflection registry an annotation is a name with
// JSON arguments on a type, field or method; these classes give each one its name and its values.
// Only ScriptExecutionOrderAttribute mirrors something the running game does (Behaviour's
// ExecutionOrder, which the classes carrying it override); the others are markers for authoring
// tools and have no effect at run time.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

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

// How an authored field is presented when it is edited: a section heading above it, a tooltip
// on it, a slider between two bounds. Read by authoring tools and the inspector; no run-time effect
// (an asset that must keep a value in bounds checks it when it is loaded).
//
//   type.Field("dragTreshold", &Settings::dragTreshold);
//   RangeAttribute(0, 1).AnnotateField(type);
//   TooltipAttribute("The distance from which ...").AnnotateField(type);
class HeaderAttribute {
 public:
  static constexpr const char* kAnnotation = "HeaderAttribute";
  explicit HeaderAttribute(std::string _header) : header(std::move(_header)) {}
  const std::string& Header() const { return header; }
  platform::Json ToJson() const { return platform::Json{{"header", header}}; }
  template <class C>
  void AnnotateField(platform::TypeBuilder<C>& type) const {
    type.Annotate(kAnnotation, ToJson());
  }

 private:
  std::string header;
};

class TooltipAttribute {
 public:
  static constexpr const char* kAnnotation = "TooltipAttribute";
  explicit TooltipAttribute(std::string _tooltip) : tooltip(std::move(_tooltip)) {}
  const std::string& Tooltip() const { return tooltip; }
  platform::Json ToJson() const { return platform::Json{{"tooltip", tooltip}}; }
  template <class C>
  void AnnotateField(platform::TypeBuilder<C>& type) const {
    type.Annotate(kAnnotation, ToJson());
  }

 private:
  std::string tooltip;
};

class RangeAttribute {
 public:
  static constexpr const char* kAnnotation = "RangeAttribute";
  constexpr RangeAttribute(float _min, float _max) : min(_min), max(_max) {}
  constexpr float Min() const { return min; }
  constexpr float Max() const { return max; }
  platform::Json ToJson() const { return platform::Json{{"min", min}, {"max", max}}; }
  template <class C>
  void AnnotateField(platform::TypeBuilder<C>& type) const {
    type.Annotate(kAnnotation, ToJson());
  }

 private:
  float min;
  float max;
};

// Where the authoring tool offers a data asset for creation ("InputManager/TouchManagerSettings")
// and the file name a new one gets (empty: the tool's own default, and no "fileName" is written).
class CreateAssetMenuAttribute {
 public:
  static constexpr const char* kAnnotation = "CreateAssetMenuAttribute";
  CreateAssetMenuAttribute(std::string _fileName, std::string _menuName)
      : fileName(std::move(_fileName)), menuName(std::move(_menuName)) {}
  const std::string& FileName() const { return fileName; }
  const std::string& MenuName() const { return menuName; }
  platform::Json ToJson() const {
    if (fileName.empty()) return platform::Json{{"menuName", menuName}};
    return platform::Json{{"fileName", fileName}, {"menuName", menuName}};
  }
  template <class C>
  void AnnotateType(platform::TypeBuilder<C>& type) const {
    type.AnnotateType(kAnnotation, ToJson());
  }

 private:
  std::string fileName;
  std::string menuName;
};

}  // namespace VantoraTools::Core::Attributes
