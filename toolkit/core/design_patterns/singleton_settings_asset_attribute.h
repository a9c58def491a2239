// SingletonSettingsAssetAttribute: the name under which a settings asset is shipped
// (assets/resources/<filename>.json). A type annotation in the reflection registry, inherited by
// subclasses:
//
//   THRONG_REFLECT(BuildSetting, "VantoraTools.Core.BuildHelpers.BuildSetting", ...) {
//     SingletonSettingsAssetAttribute("BuildHelpersSetting").AnnotateType(type);
//   }
#pragma once

#include <optional>
#include <string>

#include "platform/base/json_io.h"
#include "platform/reflection/type_registry.h"

namespace VantoraTools::Core::DesignPatterns {

class SingletonSettingsAssetAttribute {
 public:
  // The annotation's name in the registry; its one argument is {"filename": "..."}.
  static constexpr const char* kAnnotation = "SingletonSettingsAssetAttribute";

  explicit SingletonSettingsAssetAttribute(std::string _filename)
      : filename(std::move(_filename)) {}
  const std::string& Filename() const { return filename; }

  template <class C>
  void AnnotateType(platform::TypeBuilder<C>& type) const {
    type.AnnotateType(kAnnotation, platform::Json{{"filename", filename}});
  }

  // The annotation of `type` or of its nearest annotated base; none when there is none. A
  // malformed annotation (no text "filename") is logged as an error naming the class and counts
  // as none.
  static std::optional<SingletonSettingsAssetAttribute> Of(const platform::TypeInfo& type);

 private:
  std::string filename;
};

}  // namespace VantoraTools::Core::DesignPatterns
