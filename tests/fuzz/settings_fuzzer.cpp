// Fuzzes the stored settings: the input is the text of a settings file. Loading it never fails
// (a damaged text reads as empty with one warning); once loaded, saving and loading again gives
// the same values, and saving that gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/base/log.h"
#include "platform/services/stored_settings.h"

namespace {

// The settings texts by file, kept in memory instead of on disk.
std::map<std::string, std::string>& Texts() {
  static std::map<std::string, std::string> texts;
  return texts;
}

bool InstallStorage() {
  platform::SettingsStorage storage;
  storage.read = [](const std::filesystem::path& file, std::string&) -> std::optional<std::string> {
    auto it = Texts().find(file.string());
    if (it == Texts().end()) return std::nullopt;
    return it->second;
  };
  storage.write = [](const std::filesystem::path& file, std::string_view text, std::string&) {
    Texts()[file.string()] = std::string(text);
    return true;
  };
  platform::StoredSettings::SetStorage(std::move(storage));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = InstallStorage();
  (void)installed;
  platform::LogCapture quiet;
  Texts().clear();
  Texts()["settings.json"] = std::string(reinterpret_cast<const char*>(data), size);
  platform::StoredSettings first("settings.json", false);
  if (!first.damagedCopy().empty()) return 0;
  if (!first.Save()) std::abort();
  const std::string once = Texts()["settings.json"];
  platform::StoredSettings second("settings.json", false);
  if (!second.damagedCopy().empty()) std::abort();  // what it wrote, it must read
  if (!second.Save()) std::abort();
  if (Texts()["settings.json"] != once) std::abort();  // load, save, load: the same text
  return 0;
}
