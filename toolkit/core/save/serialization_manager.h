// Writing objects to JSON save files and reading them back: name conflicts with existing files
// are resolved first, files are replaced atomically (never half-written), a damaged file a load
// found is kept aside before a save writes over it, and every failure is logged with a false or
// empty result, never an exception.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/json_io.h"
#include "toolkit/core/save/json_fields.h"

namespace VantoraTools::Core::Save {

struct SerializationManager {
  enum class ExistingFileResolveMode : std::int32_t { Replace = 0, Increment = 1, Ignore = 2 };

  // ----- Name conflicts -----

  // Creates filePath's folder if missing, then ResolveExistingFile.
  static bool ResolvePathConflict(
      const std::filesystem::path& filePath, std::filesystem::path& newFilePath,
      ExistingFileResolveMode fileResolveMode = ExistingFileResolveMode::Replace);

  // Where a save to fullPath should go. Replace: fullPath, true. Ignore: fullPath, true only
  // while no file is there. Any other mode value: false. Increment: fullPath when free, else
  // the first free of
  // name_0001.ext, name_0002.ext, ... (a name already ending in "_" and four digits counts on
  // from them); after 1000 candidates it logs "count OUT, more than 1000 file with same user
  // name" and gives up (false) if the last one is taken too, so nothing is overwritten.
  static bool ResolveExistingFile(ExistingFileResolveMode mode,
                                  const std::filesystem::path& fullPath,
                                  std::filesystem::path& newFullPath);

  // ----- JSON files -----

  // Writes dataToSave's JSON form (one line) to the resolved path, atomically: either the old
  // file or the new one is whole afterwards. false, with an error line, when the conflict is
  // not resolved or the write fails.
  template <class T>
  static bool SaveToJson(
      const T& dataToSave, const std::filesystem::path& filePath,
      ExistingFileResolveMode fileResolveMode = ExistingFileResolveMode::Replace) {
    return WriteJson(ToJson(dataToSave), filePath, fileResolveMode);
  }

  // A new T read from the file; empty, with a warning when the file is missing or an error line
  // when it cannot be read, parsed or has the wrong shape. The file is never changed here; a
  // damaged one is kept aside before a save writes over it (see WriteJson).
  template <class T>
  static std::unique_ptr<T> LoadFromJson(const std::filesystem::path& filePath) {
    std::optional<ReadText> file = ReadJson(filePath, MissingFile::Warn);
    if (!file) return nullptr;
    try {
      auto data = std::make_unique<T>();
      FromJson(file->json, *data, filePath.string());
      ReportLoaded(filePath);
      return data;
    } catch (const std::exception& error) {
      ReportDamaged(filePath, std::move(file->text), error.what());
      return nullptr;
    }
  }

  // Overwrites dataToOverwrite's saved fields from the file; true on success. On any failure
  // (missing file: warning; unreadable, unparsable or wrongly shaped: error line) the object is
  // left exactly as it was and the file is not changed.
  template <class T>
  static bool OverwriteFromJson(T& dataToOverwrite, const std::filesystem::path& filePath) {
    std::optional<ReadText> file = ReadJson(filePath, MissingFile::WarnNotExisting);
    if (!file) return false;
    try {
      T staged = dataToOverwrite;
      FromJson(file->json, staged, filePath.string());
      dataToOverwrite = std::move(staged);
      ReportLoaded(filePath);
      return true;
    } catch (const std::exception& error) {
      ReportDamaged(filePath, std::move(file->text), error.what());
      return false;
    }
  }

  // Where the damaged text a load found at filePath is (or will be) kept aside; empty when the
  // last load there found no damaged file or the copy has been made.
  static std::filesystem::path DamagedCopy(const std::filesystem::path& filePath);

  // Deletes the file if it exists; a failure to delete is a warning line.
  static void DeleteFile(const std::filesystem::path& filePath);

 private:
  enum class MissingFile { Warn, WarnNotExisting };
  struct ReadText {
    platform::Json json;
    std::string text;  // as read, for keeping it aside should it prove damaged
  };
  // Before the resolved path is replaced: a damaged file found there by a load is kept aside
  // ("<file>.damaged-<UTC time>", the newest three kept), and a file that could not be read is
  // not written over. false, with an error line, when the save must not go ahead.
  static bool WriteJson(const platform::Json& json, const std::filesystem::path& filePath,
                        ExistingFileResolveMode fileResolveMode);
  static std::optional<ReadText> ReadJson(const std::filesystem::path& filePath,
                                          MissingFile missing);
  // The two error lines of a failed load, the second saying why and where the damaged text will
  // be kept; the text is remembered until a save goes to that path.
  static void ReportDamaged(const std::filesystem::path& filePath, std::string text,
                            const std::string& why);
  static void ReportLoaded(const std::filesystem::path& filePath);
};

}  // namespace VantoraTools::Core::Save
