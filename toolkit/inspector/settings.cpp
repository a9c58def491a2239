/*
 * Registers the Settings asset with the type registry, listing its fields under the names that
 * authored data uses.
 */
#include "toolkit/inspector/settings.h"

#include "platform/reflection/type_registry.h"

THRONG_REFLECT(VantoraTools::Scrutor::Settings, "VantoraTools.Scrutor.Settings", platform::Asset) {
  using VantoraTools::Scrutor::Settings;
  type.AnnotateType("CreateAssetMenu", {{"menuName", "Scrutor/Settings"}});
  // The Range annotation belongs to `size`, the field registered just before it;
  // `parapgraphFontSize` is spelled as the member is.
  type.Field("button", &Settings::button)
      .Field("back", &Settings::back)
      .Field("forward", &Settings::forward)
      .Field("dark", &Settings::dark)
      .Field("basic", &Settings::basic)
      .Field("focus", &Settings::focus)
      .Field("close", &Settings::close)
      .Field("size", &Settings::size)
      .Annotate("Range", {{"min", 0.25}, {"max", 1.25}})
      .Field("headerFontSize", &Settings::headerFontSize)
      .Field("parapgraphFontSize", &Settings::parapgraphFontSize);
}
