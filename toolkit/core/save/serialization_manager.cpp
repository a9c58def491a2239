// Conflict resolution, atomic writes and guarded reads of JSON save files, and the damaged files
// found by loads, kept aside before saves write over them.
#include "toolkit/core/save/serialization_manager.h"

#include <cstdio>
#include <map>
#include <system_error>
#include <utility>

#include "platform/base/atomic_file.h"
#include "platform/base/damaged_copy.h"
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

// What the last failed load of a path found there, until a save goes to that path or a load
// there succeeds: the damaged text and the name of its copy, or a file that could not be read.
struct FoundFault {
  bool unreadable = false;
  std::string damagedText;
  std::filesystem::path copy;
};

// By absolute path, so that a relative and an absolute name of one file meet. Main thread only,
// as the save layer's settings are.
std::map<std::filesystem::path, FoundFault>& Faults() {
  static std::map<std::filesystem::path, FoundFault> faults;
  return faults;
}

std::filesystem::path Key(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? path : absolute).lexically_normal();
}

// Whether the file at `path` may be replaced now: the damaged text a load found there is copied
// aside first; a file that could not be read is not replaced while it still cannot be. `error`
// says why not.
bool MayReplace(const std::filesystem::path& path, std::string& error) {
  const auto found = Faults().find(Key(path));
  if (found == Faults().end()) return true;
  const FoundFault fault = found->second;
  const std::optional<std::string> now = platform::ReadWholeFile(path);
  if (fault.unreadable) {
    if (!now && Exists(path)) {
      error = "the file could not be read when it was loaded and is not written over";
      return false;
    }
    Faults().erase(found);
    return true;
  }
  // Replaced or removed since the load: what was damaged is gone already.
  if (!now || *now != fault.damagedText) {
    Faults().erase(found);
    return true;
  }
  // A copy of that name made meanwhile (another damaged load in the same second) is not
  // written over either.
  const std::filesystem::path copy =
      Exists(fault.copy) ? platform::DamagedCopyPath(path) : fault.copy;
  std::string why;
  if (!platform::WriteFileAtomically(copy, fault.damagedText, SaveSettings::FileOps(), &why)) {
    error = "its damaged text could not be kept aside as " + copy.string() + " first (" + why +
            "); it is not written over";
    return false;
  }
  Faults().erase(Key(path));
  platform::PruneDamagedCopies(path);
  return true;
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
  if (!MayReplace(resolved, error) ||
      !platform::WriteFileAtomically(resolved, ToJsonText(json), SaveSettings::FileOps(), &error)) {
    platform::Log::Error("[Save] Error, can not write file " + resolved.string() + ": " + error);
    return false;
  }
  return true;
}

std::optional<SerializationManager::ReadText> SerializationManager::ReadJson(
    const std::filesystem::path& filePath, MissingFile missing) {
  // Saves interrupted by a stopped program leave their temporary files beside the save.
  platform::RemoveStaleTemporaries(filePath);
  if (!Exists(filePath)) {
    Faults().erase(Key(filePath));
    platform::Log::Warning(missing == MissingFile::Warn
                               ? "[Save] Error, can not load from path " + filePath.string()
                               : "[Save] Error, can not load from path " + filePath.string() +
                                     ", file does not exist");
    return std::nullopt;
  }
  std::optional<std::string> text = platform::ReadWholeFile(filePath);
  if (!text) {
    FoundFault unreadable;
    unreadable.unreadable = true;
    Faults()[Key(filePath)] = std::move(unreadable);
    platform::Log::Error("[Save] Error, fail to load file at " + filePath.string());
    platform::Log::Error("[Save] " + filePath.string() +
                         ": the file cannot be read; saves do not write over it while it cannot");
    return std::nullopt;
  }
  try {
    platform::Json json = platform::ParseJson(*text, filePath.string());
    return ReadText{std::move(json), std::move(*text)};
  } catch (const std::exception& error) {
    ReportDamaged(filePath, std::move(*text), error.what());
    return std::nullopt;
  }
}

void SerializationManager::ReportDamaged(const std::filesystem::path& filePath, std::string text,
                                         const std::string& why) {
  FoundFault& fault = Faults()[Key(filePath)];
  // Loaded again unchanged: the copy keeps the name the first report gave.
  if (fault.unreadable || fault.damagedText != text || fault.copy.empty()) {
    fault.unreadable = false;
    fault.damagedText = std::move(text);
    fault.copy = platform::DamagedCopyPath(filePath);
  }
  platform::Log::Error("[Save] Error, fail to load file at " + filePath.string());
  platform::Log::Error("[Save] " + why + " (the damaged file is kept as " + fault.copy.string() +
                       " before a save writes over it)");
}

void SerializationManager::ReportLoaded(const std::filesystem::path& filePath) {
  Faults().erase(Key(filePath));
}

std::filesystem::path SerializationManager::DamagedCopy(const std::filesystem::path& filePath) {
  const auto found = Faults().find(Key(filePath));
  return found == Faults().end() ? std::filesystem::path() : found->second.copy;
}

void SerializationManager::DeleteFile(const std::filesystem::path& filePath) {
  Faults().erase(Key(filePath));
  std::error_code ec;
  if (!std::filesystem::exists(filePath, ec)) return;
  if (!std::filesystem::remove(filePath, ec) && ec) {
    platform::Log::Warning("[Save] Error, can not delete file " + filePath.string() + ": " +
                           ec.message());
  }
}

}  // namespace VantoraTools::Core::Save
