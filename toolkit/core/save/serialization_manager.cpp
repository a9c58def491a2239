// Conflict resolution, atomic writes and guarded reads of JSON save files.
#include "toolkit/core/save/serialization_manager.h"

#include <cstdio>
#include <system_error>

#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "toolkit/core/save/save_settings.h"

namespace VantoraTools::Core::Save {
namespace {

constexpr int kMaxIncrements = 1000;

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// The candidate after `candidate`: its "_NNNN" counted on by one, or "_0001" added to its name.
// Only the file name is searched for the "_": one in a folder name must not send the save to
// another folder.
std::filesystem::path NextCandidate(const std::filesystem::path& candidate,
                                    const std::string& extension) {
  const std::filesystem::path folder = candidate.parent_path();
  const std::string stem = candidate.stem().string();
  const std::size_t underscore = stem.rfind('_');
  if (underscore != std::string::npos && stem.size() - underscore - 1 >= 4) {
    int n = 0;
    bool number = true;
    for (std::size_t i = underscore + 1; i < underscore + 5; ++i) {
      if (stem[i] < '0' || stem[i] > '9') {
        number = false;
        break;
      }
      n = n * 10 + (stem[i] - '0');
    }
    if (number) {
      char next[16];
      std::snprintf(next, sizeof next, "%04d", n + 1);
      return folder / (stem.substr(0, underscore + 1) + next + extension);
    }
  }
  return folder / (stem + "_0001" + extension);
}

}  // namespace

bool SerializationManager::ResolvePathConflict(const std::filesystem::path& filePath,
                                               std::filesystem::path& newFilePath,
                                               ExistingFileResolveMode fileResolveMode) {
  const std::filesystem::path folder = filePath.parent_path();
  if (!folder.empty()) {
    // A folder that cannot be made shows up as a failed write with its reason.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
  }
  return ResolveExistingFile(fileResolveMode, filePath, newFilePath);
}

bool SerializationManager::ResolveExistingFile(ExistingFileResolveMode mode,
                                               const std::filesystem::path& fullPath,
                                               std::filesystem::path& newFullPath) {
  newFullPath = fullPath;
  switch (mode) {
    case ExistingFileResolveMode::Replace:
      return true;
    case ExistingFileResolveMode::Increment: {
      if (!Exists(newFullPath)) return true;
      const std::string extension = fullPath.extension().string();
      for (int count = 1; count <= kMaxIncrements; ++count) {
        newFullPath = NextCandidate(newFullPath, extension);
        if (!Exists(newFullPath)) return true;
      }
      platform::Log::Message("count OUT, more than 1000 file with same user name");
      // Every candidate is taken: saving anyway would overwrite one of them.
      return false;
    }
    case ExistingFileResolveMode::Ignore:
      // Never overwrites: a free path is fine, a taken one is the unresolved conflict.
      return !Exists(newFullPath);
    default:
      return false;
  }
}

bool SerializationManager::WriteJson(const platform::Json& json,
                                     const std::filesystem::path& filePath,
                                     ExistingFileResolveMode fileResolveMode) {
  std::filesystem::path resolved;
  if (!ResolvePathConflict(filePath, resolved, fileResolveMode)) {
    platform::Log::Error("[Save] Error, can not solve conflict with file path name " +
                         filePath.string());
    return false;
  }
  std::string error;
  if (!platform::WriteFileAtomically(resolved, ToJsonText(json), SaveSettings::FileOps(), &error)) {
    platform::Log::Error("[Save] Error, can not write file " + resolved.string() + ": " + error);
    return false;
  }
  return true;
}

std::optional<platform::Json> SerializationManager::ReadJson(const std::filesystem::path& filePath,
                                                             MissingFile missing) {
  // Saves interrupted by a stopped program leave their temporary files beside the save.
  platform::RemoveStaleTemporaries(filePath);
  if (!Exists(filePath)) {
    platform::Log::Warning(missing == MissingFile::Warn
                               ? "[Save] Error, can not load from path " + filePath.string()
                               : "[Save] Error, can not load from path " + filePath.string() +
                                     ", file does not exist");
    return std::nullopt;
  }
  const std::optional<std::string> text = platform::ReadWholeFile(filePath);
  if (!text) {
    ReportLoadFailure(filePath, filePath.string() + ": the file cannot be read");
    return std::nullopt;
  }
  try {
    return platform::ParseJson(*text, filePath.string());
  } catch (const std::exception& error) {
    ReportLoadFailure(filePath, error.what());
    return std::nullopt;
  }
}

void SerializationManager::ReportLoadFailure(const std::filesystem::path& filePath,
                                             const std::string& why) {
  platform::Log::Error("[Save] Error, fail to load file at " + filePath.string());
  platform::Log::Error("[Save] " + why);
}

void SerializationManager::DeleteFile(const std::filesystem::path& filePath) {
  std::error_code ec;
  if (!std::filesystem::exists(filePath, ec)) return;
  if (!std::filesystem::remove(filePath, ec) && ec) {
    platform::Log::Warning("[Save] Error, can not delete file " + filePath.string() + ": " +
                           ec.message());
  }
}

}  // namespace VantoraTools::Core::Save
