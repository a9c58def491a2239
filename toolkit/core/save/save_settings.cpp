// Storage of the save layer's settings.
#include "toolkit/core/save/save_settings.h"

#include <utility>

#include "platform/base/data_dir.h"

namespace VantoraTools::Core::Save {
namespace {

// Built on first use, so a call made during static initialisation still finds a constructed path.
std::filesystem::path& PathSetting() {
  static std::filesystem::path path;
  return path;
}

platform::FileOps*& OpsSetting() {
  static platform::FileOps* ops = nullptr;
  return ops;
}

}  // namespace

// An empty stored path means no override, so the default folder is asked for on each call rather
// than cached.
std::filesystem::path SaveSettings::PersistentDataPath() {
  const std::filesystem::path& path = PathSetting();
  return path.empty() ? platform::DefaultDataDir() : path;
}

void SaveSettings::SetPersistentDataPath(std::filesystem::path path) {
  PathSetting() = std::move(path);
}

platform::FileOps& SaveSettings::FileOps() {
  if (OpsSetting() != nullptr) return *OpsSetting();
  static platform::FileOps real = platform::FileOps::Real();
  return real;
}

// Only the pointer is kept: ops must outlive its use here, because FileOps() dereferences it on
// each call.
void SaveSettings::SetFileOps(platform::FileOps* ops) {
  OpsSetting() = ops;
}

}  // namespace VantoraTools::Core::Save
