// Fuzzes the save layer: the input is the text of a save file, loaded as a new object and over an
// existing one. A failed load leaves the file and the object as they were; a load that succeeds
// saves back to a text that loads to the same values.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "toolkit/core/save/example_save_data.h"
#include "toolkit/core/save/serialization_manager.h"

namespace {

using VantoraTools::Core::Save::ExampleSaveData;
using VantoraTools::Core::Save::SerializationManager;

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    auto f =
        std::filesystem::temp_directory_path() / ("throng_fuzz_save_" + std::to_string(::getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

bool Same(const ExampleSaveData& a, const ExampleSaveData& b) {
  const bool scores =
      a.bestScore == b.bestScore || (std::isnan(a.bestScore) && std::isnan(b.bestScore));
  return a.playerName == b.playerName && a.level == b.level && scores &&
         a.unlockedItems == b.unlockedItems;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::LogCapture quiet;
  const std::filesystem::path file = Folder() / "player.save";
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

  ExampleSaveData into;
  into.playerName = "Before";
  const ExampleSaveData untouched = into;
  const bool loaded = SerializationManager::OverwriteFromJson(into, file);
  if (platform::ReadWholeFile(file) != text) std::abort();  // loading changed the file
  if (!loaded) {
    if (!Same(into, untouched)) std::abort();  // a failed load half-overwrote the object
    return 0;
  }
  const auto fresh = SerializationManager::LoadFromJson<ExampleSaveData>(file);
  if (!fresh) std::abort();
  const std::filesystem::path again = Folder() / "again.save";
  if (!SerializationManager::SaveToJson(*fresh, again)) std::abort();
  ExampleSaveData reread;
  if (!SerializationManager::OverwriteFromJson(reread, again)) std::abort();
  if (!Same(reread, *fresh)) std::abort();  // what it saved, it reads back the same
  return 0;
}
