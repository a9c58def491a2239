// Where one save file lives: a folder (relative to the persistent data folder or a full path),
// a file name and an extension.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <tuple>

#include "toolkit/core/save/json_fields.h"

namespace VantoraTools::Core::Save {

struct FileConfiguration {
  enum class DirectoryMode : std::int32_t { RelativeToPersistentDataPath = 0, FullPath = 1 };

  DirectoryMode directoryMode = DirectoryMode::RelativeToPersistentDataPath;
  std::string directory;
  std::string fileName = "mySave";
  std::string fileExtension = "save";  // without its dot

  static constexpr auto jsonFields =
      std::make_tuple(JsonField("directoryMode", &FileConfiguration::directoryMode),
                      JsonField("directory", &FileConfiguration::directory),
                      JsonField("fileName", &FileConfiguration::fileName),
                      JsonField("fileExtension", &FileConfiguration::fileExtension));

  // RelativeToPersistentDataPath, "", "mySave", "save".
  FileConfiguration() = default;
  FileConfiguration(DirectoryMode directoryMode, std::string directory, std::string fileName,
                    std::string fileExtension);
  // FullPath, with the folder, the name without extension and the extension of fullpath.
  explicit FileConfiguration(const std::filesystem::path& fullpath);

  // The persistent data folder joined with directory, or directory itself for FullPath.
  std::filesystem::path fileDirectory() const;
  // fileDirectory() / (fileName + "." + fileExtension); no dot when the extension is empty.
  std::filesystem::path GetFilePath() const;

  // fileName for iteration < 2, else fileName + "_" + the iteration in at least four digits
  // (2 -> "mySave_0002").
  static std::string GetFileIterationName(const std::string& fileName, int iteration);

  // A FullPath configuration in fileConfig's folder with its extension, named
  // GetFileIterationName(fileConfig.fileName, i): i = iterationIndex, or with -1 the first of
  // 0, 1, 2, ... whose file does not exist.
  static FileConfiguration CreateIterationFrom(const FileConfiguration& fileConfig,
                                               int iterationIndex = -1);

  bool operator==(const FileConfiguration&) const = default;
};

}  // namespace VantoraTools::Core::Save
