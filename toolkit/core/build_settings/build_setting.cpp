/*
 * Supplies what the settings asset needs in order to load: a default version taken from the build,
 * the text names of both enums, and the four authored fields. The constructor sets the version
 * first, so the default stands wherever the asset gives none.
 */
#include "toolkit/core/build_settings/build_setting.h"

#include "build_info.h"
#include "platform/reflection/type_registry.h"
#include "toolkit/core/design_patterns/singleton_settings_asset_attribute.h"

namespace VantoraTools::Core::BuildHelpers {

BuildSetting::BuildSetting() : versionNumber(platform::build_info::kVersion) {}

}  // namespace VantoraTools::Core::BuildHelpers

using VantoraTools::Core::BuildHelpers::BuildSetting;
using VantoraTools::Core::BuildHelpers::BuildTypes;
using VantoraTools::Core::BuildHelpers::Platforms;

// The names stand in the order of the enumerators, with "Android" second for value 1; keep both
// lists in step.
THRONG_REFLECT_ENUM(Platforms, "VantoraTools.Core.BuildHelpers.Platforms", "iOs", "Android");
THRONG_REFLECT_ENUM(BuildTypes, "VantoraTools.Core.BuildHelpers.BuildTypes", "Development", "UA",
                    "SoftLaunch", "Launch");

THRONG_REFLECT(BuildSetting, "VantoraTools.Core.BuildHelpers.BuildSetting",
               VantoraTools::Core::DesignPatterns::SingletonSettingsAsset<>) {
  VantoraTools::Core::DesignPatterns::SingletonSettingsAssetAttribute("BuildHelpersSetting")
      .AnnotateType(type);
  type.Field("platform", &BuildSetting::platform)
      .Field("buildType", &BuildSetting::buildType)
      .Field("versionNumber", &BuildSetting::versionNumber)
      .Field("buildNumber", &BuildSetting::buildNumber);
}
