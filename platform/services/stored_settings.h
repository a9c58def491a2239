// The small key-value store kept across restarts: 32-bit integers and texts by key, held in
// one JSON file that is replaced atomically on every save.
//
// File format (members in key order; a key lives in one of the two maps only):
//   {"ints": {"Level": 1, "SessionCount": 3}, "strings": {"AppVersion": "0.1.0"}}
// Either map may be missing. Temporary files that interrupted saves left beside the file are
// removed when it is loaded. Other top-level members are kept as they are and written back on
// save. A file that is not this shape (not JSON, truncated, an integer outside the 32-bit
// range, a text where an integer belongs, a key in both maps...) is reported once as a
// warning naming the file, the fault and where the damaged text will be kept, and read as
// empty; it is left on disk untouched until the first save, which first keeps a copy of it
// aside (<file>.damaged-<UTC time>, the newest three kept) and then writes. A file that exists
// but cannot be read (no permission, not a regular file, a read error) is not damaged: the
// warning says why, the settings live in memory for the run and the file is never replaced.
//
// Where the text lives is replaceable for the whole process (SetStorage): files by default; the
// browser front-end keeps it in the page's local storage, which survives reloads. A storage that
// cannot read reports an error and the store starts empty, as with a damaged file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// The two steps of keeping the settings text, by the path the store was opened with.
struct SettingsStorage {
  // The stored text, or nullopt: with `error` empty when nothing is stored, set when the text
  // cannot be read.
  std::function<std::optional<std::string>(const std::filesystem::path& file, std::string& error)>
      read;
  // Replaces the stored text as a whole; false with `error` set when it cannot.
  std::function<bool(const std::filesystem::path& file, std::string_view text, std::string& error)>
      write;
};

class StoredSettings {
 public:
  // Loads `file` at once (a missing file is simply empty). With autoSave, every change
  // (Set*, Delete*) is written straight away, or when the open batch closes; otherwise only
  // Save() writes. Setting a key to the value it already holds, or deleting a key that is not
  // there, is no change and writes nothing.
  explicit StoredSettings(std::filesystem::path file, bool autoSave = true);

  // Changes that belong together, written in one save: while a batch is open, autoSave holds
  // its writes back, and the batch that closes last writes them all at once (nothing when
  // nothing changed). Borrows the store, which must outlive it.
  class Batch {
   public:
    explicit Batch(StoredSettings& settings);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    StoredSettings& settings_;
  };
  [[nodiscard]] Batch BeginBatch() { return Batch(*this); }

  // A key holds an integer or a text; asking for the other kind gives the default.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;

  // Setting a key replaces whatever it held, of either kind.
  void SetInt(std::string_view key, int32_t value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file now. On failure logs a warning (once until a save succeeds again),
  // keeps the values in memory and returns false; also false, without writing, when the file
  // could not be read at load.
  bool Save();
  // Whether the last save failed (or saving is off because the file could not be read): the
  // changes since then live in memory only. The front-ends exit non-zero when it holds at the end.
  bool unsaved() const { return lastSaveFailed_; }
  // Where the damaged text found at load is (or will be) kept aside; empty when the file was
  // not damaged.
  const std::filesystem::path& damagedCopy() const { return damagedCopy_; }

  const std::filesystem::path& file() const { return file_; }

  // Replaces where every store reads and writes from now on (stores already open keep their
  // values in memory and write through the new storage). A storage without both functions puts
  // the files back.
  static void SetStorage(SettingsStorage storage);

 private:
  using Value = std::variant<int32_t, std::string>;

  void Load();
  void Changed();
  // Before the first save over a damaged file: its text kept aside. False when that failed.
  bool KeepDamagedAside();

  std::filesystem::path file_;
  bool autoSave_;
  bool lastSaveFailed_ = false;
  int openBatches_ = 0;
  bool changedInBatch_ = false;
  bool unreadable_ = false;
  std::optional<std::string> damagedText_;  // until kept aside
  std::filesystem::path damagedCopy_;
  // Top-level members other than "ints" and "strings", in file order, written back on save.
  std::vector<std::pair<std::string, std::string>> otherMembers_;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace platform
