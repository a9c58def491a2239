// Writing objects to JSON save files and reading them back: name conflicts with existing files
// are resolved first, files are replaced atomically (never half-written), and every failure is
// one log line and a false or empty result, never an exception.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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
  // when it cannot be read, parsed or has the wrong shape. The file is never changed.
  template <class T>
  static std::unique_ptr<T> LoadFromJson(const std::filesystem::path& filePath) {
    const std::optional<platform::Json> json = ReadJson(filePath, MissingFile::Warn);
    if (!json) return nullptr;
    try {
      auto data = std::make_unique<T>();
      FromJson(*json, *data, filePath.string());
      return data;
    } catch (const std::exception& error) {
      ReportLoadFailure(filePath, error.what());
      return nullptr;
    }
  }

  // Overwrites dataToOverwrite's saved fields from the file; true on success. On any failure
  // (missing file: warning; unreadable, unparsable or wrongly shaped: error line) the object is
  // left exactly as it was and the file is not changed.
  template <class T>
  static bool OverwriteFromJson(T& dataToOverwrite, const std::filesystem::path& filePath) {
    const std::optional<platform::Json> json = ReadJson(filePath, MissingFile::WarnNotExisting);
    if (!json) return false;
    try {
      T staged = dataToOverwrite;
      FromJson(*json, staged, filePath.string());
      dataToOverwrite = std::move(staged);
      return true;
    } catch (const std::exception& error) {
      ReportLoadFailure(filePath, error.what());
      return false;
    }
  }

  // Deletes the file if it exists; a failure to delete is a warning line.
  static void DeleteFile(const std::filesystem::path& filePath);

 private:
  enum class MissingFile { Warn, WarnNotExisting };
  static bool WriteJson(const platform::Json& json, const std::filesystem::path& filePath,
                        ExistingFileResolveMode fileResolveMode);
  static std::optional<platform::Json> ReadJson(const std::filesystem::path& filePath,
                                                MissingFile missing);
  static void ReportLoadFailure(const std::filesystem::path& filePath, const std::string& why);
};

}  // namespace VantoraTools::Core::Save
