// Process-wide settings of the save layer: the persistent data folder that relative save paths
// start from, and the file operations that saving goes through. Main thread only.
#pragma once

#include <filesystem>

#include "platform/base/atomic_file.h"

namespace VantoraTools::Core::Save {

struct SaveSettings {
  // The folder set with SetPersistentDataPath, else platform::DefaultDataDir().
  static std::filesystem::path PersistentDataPath();
  // An empty path restores the default.
  static void SetPersistentDataPath(std::filesystem::path path);

  // The operations saves are written with: platform::FileOps::Real() unless replaced.
  static platform::FileOps& FileOps();
  // Borrows ops until replaced again; nullptr restores the real operations.
  static void SetFileOps(platform::FileOps* ops);
};

}  // namespace VantoraTools::Core::Save
