// Reading the service SDK's settings and constants assets forgivingly: field by field, so that one
// bad value costs only that value. Each fault is logged once, as an error naming the file, the
// line and column and the field, as the content loader's errors do
// ("VantoraSettings.json:3:16: fields.GameId: expects int, not string; its default is used"),
// and the field keeps its default. Messages never quote an authored value: the settings hold the
// services' identifiers.
#pragma once

#include <filesystem>

namespace platform {
class Asset;
}

namespace Vantora::Internal::Configuration {

enum class SettingsFileResult {
  Read,        // the file was read; faulty fields (if any) were reported and kept their defaults
  Missing,     // there is no such file (reported)
  Unreadable,  // not JSON, or not {"type": <the asset's class>, "fields": {...}} (reported)
};

// Reads `file` ({"type": "<full type name of target>", "fields": {...}}) into `target`.
// `defaultsText` says in the reports what stands in when the whole file is unusable.
SettingsFileResult ReadSettingsFields(platform::Asset& target, const std::filesystem::path& file,
                                      const char* defaultsText);

}  // namespace Vantora::Internal::Configuration
