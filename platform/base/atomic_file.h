// Writing a file so that readers see either the old contents or the new, never a mix:
// the text goes to a temporary file in the same folder, which is flushed to disk and then
// renamed over the target. The OS steps are replaceable so tests can fail each one.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace platform {

// The OS steps of an atomic write. Each returns false (or -1) on failure with errno set.
// Real() gives the POSIX calls; tests wrap them to fail a chosen step. All must be set.
struct FileOps {
  // Creates a new file for writing (it must not exist yet); returns its descriptor.
  std::function<int(const std::filesystem::path&)> openForWrite;
  // Writes up to `size` bytes; returns how many were written (maybe fewer) or -1.
  std::function<ssize_t(int fd, const char* data, std::size_t size)> write;
  std::function<bool(int fd)> syncFile;
  std::function<bool(int fd)> close;
  std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)> rename;
  std::function<bool(const std::filesystem::path& folder)> syncFolder;
  std::function<bool(const std::filesystem::path&)> remove;

  static FileOps Real();
};

// The operations the overload without `ops` writes with (the stored settings' file among them):
// the real ones unless replaced, so that tests can put a failing or stopping layer under every
// such write. Main thread only; borrows `ops` until replaced again, nullptr restores the real ones.
FileOps& DefaultFileOps();
void SetDefaultFileOps(FileOps* ops);

// Replaces the file at `path` with `text`, creating its folder if missing. On failure returns
// false, fills *error (if given) with what failed and why, removes the temporary file and
// leaves the old file as it was. A false return after the rename step means the new file is
// in place but the folder could not be synced.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string* error = nullptr);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, FileOps& ops,
                         std::string* error = nullptr);

// Removes the temporary files that interrupted writes of `path` left beside it: those of this
// naming whose writing process is gone (a process still running may be writing one). Returns how
// many were removed; nothing happens when the folder cannot be listed.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// The whole contents of a regular file, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace platform
