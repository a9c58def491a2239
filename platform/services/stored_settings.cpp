// Loading with shape checks (one warning, then empty) and saving through the atomic writer.
#include "platform/services/stored_settings.h"

#include <utility>

#include "platform/base/atomic_file.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"

namespace platform {
namespace {

constexpr int kMaxDepth = 8;

// The process's storage; empty functions mean files.
SettingsStorage& Storage() {
  static SettingsStorage storage;
  return storage;
}

bool UsesFiles() {
  return !Storage().read || !Storage().write;
}

}  // namespace

void StoredSettings::SetStorage(SettingsStorage storage) {
  Storage() = std::move(storage);
}

StoredSettings::StoredSettings(std::filesystem::path file, bool autoSave)
    : file_(std::move(file)), autoSave_(autoSave) {
  Load();
}

void StoredSettings::Load() {
  const std::string name = file_.generic_string();
  std::optional<std::string> text;
  std::string readError;
  if (UsesFiles()) {
    // Saves interrupted by a stopped program leave their temporary files behind.
    if (const int removed = RemoveStaleTemporaries(file_); removed > 0)
      Log::Message("[StoredSettings] Removed " + std::to_string(removed) +
                   " temporary file(s) left by interrupted saves of " + name);
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    text = ReadWholeFile(file_);
    if (!text) readError = "cannot read the file";
  } else {
    text = Storage().read(file_, readError);
    if (!text && readError.empty()) return;  // nothing stored yet
  }
  try {
    if (!text) throw ContentError(name + ": " + readError);
    const Json document = ParseJson(*text, name, kMaxDepth);
    if (!document.is_object()) {
      throw ContentError(name + ": expected an object with \"ints\" and \"strings\"");
    }
    std::map<std::string, Value, std::less<>> loaded;
    if (const auto ints = document.find("ints"); ints != document.end()) {
      const std::string where = name + ": ints";
      if (!ints->is_object()) throw ContentError(where + ": expected an object");
      for (const auto& [key, value] : ints->items()) {
        loaded.emplace(key, ReadInt32(value, where + "." + key));
      }
    }
    if (const auto strings = document.find("strings"); strings != document.end()) {
      const std::string where = name + ": strings";
      if (!strings->is_object()) throw ContentError(where + ": expected an object");
      for (const auto& [key, value] : strings->items()) {
        std::string text = ReadString(value, where + "." + key);
        if (!loaded.emplace(key, std::move(text)).second) {
          throw ContentError(where + "." + key + ": key is also among the ints");
        }
      }
    }
    values_ = std::move(loaded);
  } catch (const ContentError& error) {
    Log::Warning(std::string("[StoredSettings] Damaged settings file, starting empty: ") +
                 error.what());
  }
}

int32_t StoredSettings::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* value = std::get_if<int32_t>(&it->second);
  return value != nullptr ? *value : defaultValue;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&it->second);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool StoredSettings::HasKey(std::string_view key) const {
  return values_.contains(key);
}

void StoredSettings::SetInt(std::string_view key, int32_t value) {
  if (const auto it = values_.find(key); it != values_.end() && it->second == Value(value)) return;
  values_.insert_or_assign(std::string(key), Value(value));
  Changed();
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
  if (const auto it = values_.find(key); it != values_.end()) {
    const auto* text = std::get_if<std::string>(&it->second);
    if (text != nullptr && *text == value) return;
  }
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  Changed();
}

void StoredSettings::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Changed();
}

void StoredSettings::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  Changed();
}

void StoredSettings::Changed() {
  if (!autoSave_) return;
  if (openBatches_ > 0) {
    changedInBatch_ = true;
    return;
  }
  Save();
}

StoredSettings::Batch::Batch(StoredSettings& settings) : settings_(settings) {
  ++settings_.openBatches_;
}

StoredSettings::Batch::~Batch() {
  if (--settings_.openBatches_ > 0 || !settings_.changedInBatch_) return;
  settings_.changedInBatch_ = false;
  settings_.Save();
}

bool StoredSettings::Save() {
  Json ints = Json::object();
  Json strings = Json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* number = std::get_if<int32_t>(&value)) {
      ints[key] = *number;
    } else {
      strings[key] = std::get<std::string>(value);
    }
  }
  Json document = Json::object();
  document["ints"] = std::move(ints);
  document["strings"] = std::move(strings);
  // Keys and texts may hold any bytes; invalid UTF-8 is replaced rather than refused.
  const std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

  std::string error;
  const bool written =
      UsesFiles() ? WriteFileAtomically(file_, text, &error) : Storage().write(file_, text, error);
  if (!written) {
    if (!lastSaveFailed_) Log::Warning("[StoredSettings] Cannot save settings: " + error);
    lastSaveFailed_ = true;
    return false;
  }
  lastSaveFailed_ = false;
  return true;
}

}  // namespace platform
