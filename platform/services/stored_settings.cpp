// Loading with shape checks (one warning, then empty), damaged files kept aside before they are
// written over, and saving through the atomic writer.
#include "platform/services/stored_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/base/atomic_file.h"
#include "platform/base/damaged_copy.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"

namespace platform {
namespace {

// Holds integers and texts by key in memory and mirrors them to one JSON document. The constructor
// loads it: a fault in its shape leaves the store empty with the text held for keeping aside,
// while an unreadable one turns saving off. Setters and deletes change the map first and then call
// Changed, which saves at once, leaves it to the open batch, or does nothing without autoSave.
// Save builds the document anew once any damaged text has been kept. Reading and writing use the
// process-wide storage when it has both functions, otherwise files.
constexpr int kMaxDepth = 8;

// The process's storage; empty functions mean files.
SettingsStorage& Storage() {
  // Built on first use, so a store or SetStorage call made during static initialization finds it
  // ready.
  static SettingsStorage storage;
  return storage;
}

bool UsesFiles() {
  // A storage with only one of its functions counts as none, so reading and writing cannot end up
  // in different places.
  return !Storage().read || !Storage().write;
}

// The text of an existing file, or nullopt with `error` saying why it cannot be read.
std::optional<std::string> ReadExisting(const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  // Checked before opening because fopen can succeed on a directory on some platforms and fail
  // only at the read.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "not a regular file";
    return std::nullopt;
  }
  std::FILE* handle = std::fopen(file.c_str(), "rb");
  if (handle == nullptr) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[16384];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, handle)) > 0) text.append(buffer, got);
  const bool failed = std::ferror(handle) != 0;
  // Saved before fclose, which may change errno.
  const int readErrno = errno;
  std::fclose(handle);
  if (failed) {
    error = std::strerror(readErrno);
    return std::nullopt;
  }
  return text;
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
    // Only a clear "does not exist" counts as an empty store. If the lookup itself fails,
    // ReadExisting runs and reports the error, so the file is treated as unreadable and not as
    // missing.
    if (!std::filesystem::exists(file_, ec) && !ec) return;
    text = ReadExisting(file_, readError);
  } else {
    text = Storage().read(file_, readError);
    if (!text && readError.empty()) return;  // nothing stored yet
  }
  if (!text) {
    // Not damaged, only out of reach: nothing may be written over what it may still hold.
    unreadable_ = true;
    Log::Warning("[StoredSettings] Cannot read settings file " + name + " (" + readError +
                 "); settings are kept in memory for this run and the file is not replaced");
    return;
  }
  try {
    const Json document = ParseJson(*text, name, kMaxDepth);
    if (!document.is_object()) {
      throw ContentError(name + ": expected an object with \"ints\" and \"strings\"");
    }
    // Filled apart from values_ and moved in at the end, so a fault halfway through leaves the
    // store empty and not half loaded.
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
        // emplace does not replace an existing entry, so a key already loaded from the ints, such
        // as "Level" in both maps, gives false here and the whole file counts as damaged.
        if (!loaded.emplace(key, std::move(text)).second) {
          throw ContentError(where + "." + key + ": key is also among the ints");
        }
      }
    }
    // Reached only after both maps have passed their checks, so a fault in either leaves no other
    // members to write back; they remain in the damaged text.
    for (const auto& [key, value] : document.items()) {
      if (key != "ints" && key != "strings") otherMembers_.emplace_back(key, value.dump());
    }
    values_ = std::move(loaded);
  } catch (const ContentError& error) {
    // Holding this text is also the mark that a copy is still owed: KeepDamagedAside tests it
    // before a save may write.
    damagedText_ = std::move(*text);
    damagedCopy_ = DamagedCopyPath(file_, UsesFiles());
    Log::Warning(std::string("[StoredSettings] Damaged settings file, starting empty: ") +
                 error.what() + " (its text is kept as " + damagedCopy_.generic_string() +
                 " before anything is saved over it)");
  }
}

bool StoredSettings::KeepDamagedAside() {
  if (!damagedText_) return true;
  std::string error;
  const bool kept = UsesFiles() ? WriteFileAtomically(damagedCopy_, *damagedText_, &error)
                                : Storage().write(damagedCopy_, *damagedText_, error);
  if (!kept) {
    if (!lastSaveFailed_)
      Log::Warning(
          "[StoredSettings] Cannot save settings: the damaged file could not be kept "
          "aside first (" +
          error + "); it is not written over");
    lastSaveFailed_ = true;
    return false;
  }
  // Dropped only once the copy is written. After a failure the text stays, so the next save tries
  // again before touching the settings file.
  damagedText_.reset();
  if (UsesFiles()) PruneDamagedCopies(file_);
  return true;
}

int32_t StoredSettings::GetInt(std::string_view key, int32_t defaultValue) const {
  // The map's transparent comparison finds a string_view without building a string for the lookup.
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
  // The comparison covers the kind as well as the value: a key holding the text "3" differs from
  // the integer 3 and is replaced.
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

// Called after the map has changed, since Save writes what the map holds at that moment. Without
// autoSave even an open batch is not marked, so closing it writes nothing.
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
  // Batches nest by count: with two open, closing the first goes from 2 to 1 and returns, and
  // closing the second reaches 0 and saves if anything changed.
  if (--settings_.openBatches_ > 0 || !settings_.changedInBatch_) return;
  // Cleared whether or not the save succeeds. After a failure, a later batch without changes does
  // not retry; the next change or a direct Save does.
  settings_.changedInBatch_ = false;
  settings_.Save();
}

bool StoredSettings::Save() {
  // The load said so already: the file is left alone and changes stay in memory.
  if (unreadable_) {
    // Set here and not at load, so unsaved() turns true only once a save has been asked for.
    lastSaveFailed_ = true;
    return false;
  }
  // Has to come before the write below, which would otherwise replace the damaged file while no
  // copy of it exists.
  if (!KeepDamagedAside()) return false;
  // Members are appended directly: the keys come sorted and unique from the map, and the
  // ordered object's own insert would search every member for each key.
  Json ints = Json::object();
  Json strings = Json::object();
  auto& intMembers = ints.get_ref<Json::object_t&>();
  auto& stringMembers = strings.get_ref<Json::object_t&>();
  for (const auto& [key, value] : values_) {
    if (const auto* number = std::get_if<int32_t>(&value)) {
      intMembers.emplace_back(key, *number);
    } else {
      stringMembers.emplace_back(key, std::get<std::string>(value));
    }
  }
  Json document = Json::object();
  document["ints"] = std::move(ints);
  document["strings"] = std::move(strings);
  // Other members follow the two maps whatever their place in the file was: {"other": 1, "ints":
  // {}} is written back as ints, strings, other.
  for (const auto& [key, text] : otherMembers_)
    document.get_ref<Json::object_t&>().emplace_back(key, ParseJson(text, key));
  // Keys and texts may hold any bytes; invalid UTF-8 is replaced rather than refused.
  const std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

  std::string error;
  const bool written =
      UsesFiles() ? WriteFileAtomically(file_, text, &error) : Storage().write(file_, text, error);
  if (!written) {
    // The flag still tells how the previous save went, so a run of failures warns once; a success
    // clears it and the next failure warns again.
    if (!lastSaveFailed_) Log::Warning("[StoredSettings] Cannot save settings: " + error);
    lastSaveFailed_ = true;
    return false;
  }
  lastSaveFailed_ = false;
  return true;
}

}  // namespace platform
