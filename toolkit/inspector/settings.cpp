/*
 * Registers the panel's settings asset with the reflection registry, listing its colours, font,
 * icons and sizes by name.
 */
#include "toolkit/inspector/settings.h"

#include "platform/reflection/type_registry.h"
#include "toolkit/core/build_settings/attributes.h"

THRONG_REFLECT(VantoraTools::Scrutor::Settings, "VantoraTools.Scrutor.Settings", platform::Asset) {
  using VantoraTools::Scrutor::Settings;
  using namespace VantoraTools::Core::Attributes;
  CreateAssetMenuAttribute("", "Scrutor/Settings").AnnotateType(type);
  type.Field("button", &Settings::button)
      .Field("back", &Settings::back)
      .Field("forward", &Settings::forward)
      .Field("dark", &Settings::dark)
      .Field("basic", &Settings::basic)
      .Field("focus", &Settings::focus)
      .Field("close", &Settings::close)
      .Field("size", &Settings::size);
  // Names no field, so it relies on order: it must directly follow the registration of "size",
  // whose 0.25 to 1.25 limits it carries.
  RangeAttribute(0.25f, 1.25f).AnnotateField(type);
  type.Field("headerFontSize", &Settings::headerFontSize)
      .Field("parapgraphFontSize", &Settings::parapgraphFontSize);
}
