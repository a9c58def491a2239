/*
 * Registers the record's four texts under their member names and lists no base type, since the
 * record is a plain struct.
 */
#include "toolkit/core/build_settings/build_setting_json.h"

#include "platform/reflection/type_registry.h"

using VantoraTools::Core::BuildHelpers::BuildSettingJSON;

THRONG_REFLECT(BuildSettingJSON, "VantoraTools.Core.BuildHelpers.BuildSettingJSON") {
  type.Field("Platform", &BuildSettingJSON::Platform)
      .Field("BuildType", &BuildSettingJSON::BuildType)
      .Field("VersionNumber", &BuildSettingJSON::VersionNumber)
      .Field("BuildNumber", &BuildSettingJSON::BuildNumber);
}
