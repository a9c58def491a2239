// Temporary file, full write, fsync, rename over the target, fsync of the folder.
#include "platform/base/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string Why() {
  // Reads errno as it stands, so it must run before any other call that could change it.
  return std::strerror(errno);
}

// Temporary names differ per process and per write, so two writers never share one:
// ".<name>.tmp-<pid>-<count>".
std::string TemporaryPrefix(const std::filesystem::path& path) {
  return "." + path.filename().string() + ".tmp-";
}

std::filesystem::path TemporaryPath(const std::filesystem::path& path) {
  static unsigned long long counter = 0;
  // For "a.json" in process 812, the first write gives ".a.json.tmp-812-1". The name stays in the
  // target's own folder, so the later rename does not cross file systems.
  const std::string name = TemporaryPrefix(path) +
                           std::to_string(static_cast<long long>(::getpid())) + "-" +
                           std::to_string(++counter);
  return path.parent_path() / name;
}

// The writer's process id in a temporary name of `prefix`, or 0 when the name is not one.
pid_t WriterOf(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string rest = name.substr(prefix.size());
  const std::size_t dash = rest.find('-');
  // Both numbers must be present: "-3", "812" and "812-" are refused, while "812-3" goes on and
  // yields 812.
  if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return 0;
  long long pid = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i == dash) continue;
    // Only the first dash is skipped, so a second one fails here, as does a sign or letter.
    if (rest[i] < '0' || rest[i] > '9') return 0;
    if (i < dash) {
      pid = pid * 10 + (rest[i] - '0');
      if (pid > 4194304) return 0;  // above any Linux pid
    }
  }
  return static_cast<pid_t>(pid);
}

}  // namespace

FileOps FileOps::Real() {
  FileOps ops;
  ops.openForWrite = [](const std::filesystem::path& path) {
    int fd;
    do {
      // O_EXCL makes an existing name an error instead of opening another writer's file.
      fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
  };
  ops.write = [](int fd, const char* data, std::size_t size) -> ssize_t {
    return ::write(fd, data, size);
  };
  ops.syncFile = [](int fd) {
#if defined(__EMSCRIPTEN__)
    (void)fd;
    return true;
#else
    return ::fsync(fd) == 0;
#endif
  };
  ops.close = [](int fd) { return ::close(fd) == 0; };
  ops.rename = [](const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
  };
  ops.syncFolder = [](const std::filesystem::path& folder) {
#if defined(__EMSCRIPTEN__)
    (void)folder;
    return true;
#else
    // Makes the rename itself durable: the new directory entry reaches the disk.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    // close may overwrite errno, and the caller builds its message from the fsync failure.
    const int syncErrno = errno;
    ::close(fd);
    errno = syncErrno;
    return synced;
#endif
  };
  ops.remove = [](const std::filesystem::path& path) { return ::unlink(path.c_str()) == 0; };
  return ops;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string* error) {
  return WriteFileAtomically(path, text, DefaultFileOps(), error);
}

// Returns a reference to the pointer so that SetDefaultFileOps can assign through it.
static FileOps*& DefaultOpsSetting() {
  static FileOps* ops = nullptr;
  return ops;
}

FileOps& DefaultFileOps() {
  if (FileOps* ops = DefaultOpsSetting()) return *ops;
  static FileOps real = FileOps::Real();
  return real;
}

// The pointer is kept, not copied, so `ops` must outlive its use as the default. Null brings back
// the real operations.
void SetDefaultFileOps(FileOps* ops) {
  DefaultOpsSetting() = ops;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, FileOps& ops,
                         std::string* error) {
  const auto fail = [&](const std::string& what) {
    if (error != nullptr) *error = path.generic_string() + ": " + what;
    return false;
  };
  const std::filesystem::path folder = path.parent_path();
  // A bare file name has an empty parent path and needs no folder made.
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create folder (" + ec.message() + ")");
  }

  const std::filesystem::path temporary = TemporaryPath(path);
  const int fd = ops.openForWrite(temporary);
  if (fd < 0) return fail("cannot create temporary file (" + Why() + ")");

  // From here on every failure closes (once) and removes the temporary file.
  bool open = true;
  const auto abandon = [&](const std::string& what) {
    // The reason is composed first, because closing and removing can change errno.
    const std::string reason = what + " (" + Why() + ")";
    if (open) ops.close(fd);
    ops.remove(temporary);
    return fail(reason);
  };

  std::size_t written = 0;
  // A write may take fewer bytes than asked. With 10 bytes and a first result of 4, the next call
  // passes the 6 bytes from offset 4. Empty text skips the loop and gives an empty file.
  while (written < text.size()) {
    const ssize_t got = ops.write(fd, text.data() + written, text.size() - written);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // A zero result sets no errno, so one is supplied for the message.
      if (got == 0) errno = EIO;
      return abandon("cannot write temporary file");
    }
    written += static_cast<std::size_t>(got);
  }
  // The data must reach the disk before the rename, or a crash could leave the target name on
  // incomplete contents.
  if (!ops.syncFile(fd)) return abandon("cannot flush temporary file");
  // Cleared before closing, so that abandon does not close the descriptor a second time.
  open = false;
  // A failed close may mean the data never reached the disk.
  if (!ops.close(fd)) return abandon("cannot close temporary file");
  if (!ops.rename(temporary, path)) return abandon("cannot replace the file");
  // The target already holds the new text and the temporary name is gone, so this false does not
  // mean the old contents remain.
  if (!ops.syncFolder(folder)) return fail("written, but cannot sync its folder (" + Why() + ")");
  return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::string prefix = TemporaryPrefix(path);
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::error_code ec;
  std::filesystem::directory_iterator entries(folder, ec);
  if (ec) return 0;
  int removed = 0;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
    if (ec) break;
    const pid_t writer = WriterOf(entries->path().filename().string(), prefix);
    // Skips names of another form (0) and this process's own files, which may still be in use.
    if (writer <= 0 || writer == ::getpid()) continue;
    // Gone for certain only when the system says there is no such process.
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    std::error_code removeError;
    if (std::filesystem::remove(entries->path(), removeError)) ++removed;
  }
  return removed;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  // A folder or missing path gives nullopt, whereas an empty file gives an empty string.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string text;
  char buffer[16384];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  // fread returns 0 both at the end and on an error. Only ferror tells them apart, and it must be
  // asked before fclose.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return text;
}

}  // namespace platform
