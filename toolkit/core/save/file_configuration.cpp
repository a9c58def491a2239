// Save file paths and numbered variants.
#include "toolkit/core/save/file_configuration.h"

#include <cstdio>
#include <limits>
#include <system_error>
#include <utility>

#include "toolkit/core/save/save_settings.h"

namespace VantoraTools::Core::Save {

// The parts are stored as given; a leading dot in the extension is stripped only by the path
// constructor.
FileConfiguration::FileConfiguration(DirectoryMode directoryMode, std::string directory,
                                     std::string fileName, std::string fileExtension)
    : directoryMode(directoryMode),
      directory(std::move(directory)),
      fileName(std::move(fileName)),
      fileExtension(std::move(fileExtension)) {}

FileConfiguration::FileConfiguration(const std::filesystem::path& fullpath)
    : directoryMode(DirectoryMode::FullPath),
      directory(fullpath.parent_path().string()),
      fileName(fullpath.stem().string()),
      fileExtension(fullpath.extension().string()) {
  // The path library keeps the dot in the extension. "run.tar.gz" splits at its last dot into
  // "run.tar" and "gz".
  if (!fileExtension.empty() && fileExtension.front() == '.') fileExtension.erase(0, 1);
}

std::filesystem::path FileConfiguration::fileDirectory() const {
  if (directoryMode == DirectoryMode::RelativeToPersistentDataPath) {
    const std::filesystem::path base = SaveSettings::PersistentDataPath();
    // Joining with an empty directory would leave a trailing separator. An absolute directory
    // replaces the base entirely, as path joining does.
    return directory.empty() ? base : base / directory;
  }
  return directory;
}

std::filesystem::path FileConfiguration::GetFilePath() const {
  // The extension is appended as text, so a dot within the name survives: "v1.2" gives
  // "v1.2.save".
  return fileDirectory() / (fileExtension.empty() ? fileName : fileName + "." + fileExtension);
}

std::string FileConfiguration::GetFileIterationName(const std::string& fileName, int iteration) {
  if (iteration < 2) return fileName;
  char digits[16];
  // The width is a minimum, so 12345 gives "_12345"; the largest int needs 12 bytes with its
  // terminator.
  std::snprintf(digits, sizeof digits, "_%04d", iteration);
  return fileName + digits;
}

FileConfiguration FileConfiguration::CreateIterationFrom(const FileConfiguration& fileConfig,
                                                         int iterationIndex) {
  // The folder is resolved once, so the result no longer depends on the persistent data folder.
  const std::string folder = fileConfig.fileDirectory().string();
  const auto named = [&](int i) {
    return FileConfiguration(DirectoryMode::FullPath, folder,
                             GetFileIterationName(fileConfig.fileName, i),
                             fileConfig.fileExtension);
  };
  // Only -1 starts the search; any other index below 2 gives the plain name.
  if (iterationIndex != -1) return named(iterationIndex);
  // Ends: there are finitely many files, and a path that cannot be checked counts as free.
  for (int i = 0; i < std::numeric_limits<int>::max(); ++i) {
    // Indices 0 and 1 both name the plain file. If "mySave.save" and "mySave_0002.save" exist, the
    // search ends at 3 with "mySave_0003.save".
    FileConfiguration candidate = named(i);
    std::error_code ec;
    if (!std::filesystem::exists(candidate.GetFilePath(), ec)) return candidate;
  }
  return named(std::numeric_limits<int>::max());
}

}  // namespace VantoraTools::Core::Save
