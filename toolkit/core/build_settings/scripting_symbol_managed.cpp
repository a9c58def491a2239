/*
 * Registers the settings asset under the name "ScriptingSymbolManaged", with no fields listed
 * because the type adds no members to its base.
 */
#include "toolkit/core/build_settings/scripting_symbol_managed.h"

#include "platform/reflection/type_registry.h"
#include "toolkit/core/design_patterns/singleton_settings_asset_attribute.h"

THRONG_REFLECT(VantoraTools::Core::Attributes::ScriptingSymbolManaged,
               "VantoraTools.Core.Attributes.ScriptingSymbolManaged",
               VantoraTools::Core::DesignPatterns::SingletonSettingsAsset<>) {
  VantoraTools::Core::DesignPatterns::SingletonSettingsAssetAttribute("ScriptingSymbolManaged")
      .AnnotateType(type);
}
