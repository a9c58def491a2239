// BuildSettingJSON: the build settings as a plain record of four texts, the form in which the
// authoring tools exchange them. Nothing in the running game reads or writes it.
#pragma once

#include <string>

namespace VantoraTools::Core::BuildHelpers {

struct BuildSettingJSON {
  std::string Platform = "iOs";
  std::string BuildType = "Development";
  std::string VersionNumber = "0.0.0";
  std::string BuildNumber = "0";
};

}  // namespace VantoraTools::Core::BuildHelpers
