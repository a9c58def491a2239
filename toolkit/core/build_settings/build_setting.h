// BuildSetting: the settings asset that tells the running game which kind of build it is, loaded
// before the first scene from the shipped asset "BuildHelpersSetting"
// (assets/resources/BuildHelpersSetting.json). Shared and read-only at run time.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/core/design_patterns/singleton_settings_asset.h"

namespace VantoraTools::Core::BuildHelpers {

enum class Platforms : int32_t { iOs = 0, Android = 1 };
enum class BuildTypes : int32_t { Development = 0, UA = 1, SoftLaunch = 2, Launch = 3 };

class BuildSetting : public DesignPatterns::SingletonSettingsAsset<BuildSetting> {
 public:
  // Prefix of the build's scripting symbols.
  static constexpr const char* SymbolPrefix = "VANTORABUILD_";

  // --- Authored ---
  Platforms platform = Platforms::iOs;
  BuildTypes buildType = BuildTypes::Development;
  // The version shown for the build. Unless the asset says otherwise, the application's version
  // text from the build (CMake's project version).
  std::string versionNumber;
  std::string buildNumber = "0";

  BuildSetting();

  Platforms Platform() const { return platform; }
  BuildTypes BuildType() const { return buildType; }
  const std::string& VersionNumber() const { return versionNumber; }
  const std::string& BuildNumber() const { return buildNumber; }
};

}  // namespace VantoraTools::Core::BuildHelpers
