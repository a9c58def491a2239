// The JSON-lines file: the check of what is on disk, setting a damaged file aside, appending.
#include "platform/base/json_lines_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "platform/base/atomic_file.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"

namespace platform {

std::string JsonLinesFault(std::string_view text) {
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    ++number;
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return "line " + std::to_string(number) + " is cut short";
    const std::string_view line = text.substr(start, end - start);
    if (!Json::accept(line)) return "line " + std::to_string(number) + " is not JSON";
    start = end + 1;
  }
  return "";
}

JsonLinesFile::JsonLinesFile(std::filesystem::path file) : file_(std::move(file)) {}

void JsonLinesFile::CheckOnce() {
  if (checked_) return;
  checked_ = true;
  const std::optional<std::string> text = ReadWholeFile(file_);
  if (!text) return;
  const std::string fault = JsonLinesFault(*text);
  if (fault.empty()) return;
  std::filesystem::path aside = file_;
  aside += ".damaged";
  for (int n = 2; std::filesystem::exists(aside); ++n) {
    aside = file_;
    aside += ".damaged-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    // Left in place, the file would take new lines after its broken one: nothing is written.
    Log::Warning("[Events] " + file_.generic_string() + ": " + fault +
                 "; it cannot be set aside (" + ec.message() + "), so nothing is added to it");
    checked_ = false;
    return;
  }
  setAside_ = aside;
  Log::Warning("[Events] " + file_.generic_string() + ": " + fault + "; set aside as " +
               aside.filename().generic_string() + ", a new file is started");
}

bool JsonLinesFile::Append(std::string_view jsonText, std::string& error) {
  CheckOnce();
  if (!checked_) {
    error = "a damaged file could not be set aside";
    return false;
  }
  std::string line(jsonText);
  line += '\n';
  if (const auto folder = file_.parent_path(); !folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
  }
  const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::string("cannot open (") + std::strerror(errno) + ")";
    return false;
  }
  ssize_t written;
  do {
    written = ::write(fd, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  error.clear();
  if (written != static_cast<ssize_t>(line.size())) {
    error = written < 0 ? std::string("cannot write (") + std::strerror(errno) + ")"
                        : std::string("line cut short");
    // A part of a line would break the file for every later line: cut it off again.
    if (written > 0) {
      const off_t size = ::lseek(fd, 0, SEEK_END);
      if (size >= written && ::ftruncate(fd, size - written) != 0) {
        checked_ = false;  // checked (and set aside) again before the next line
      }
    }
  }
  if (::close(fd) != 0 && error.empty())
    error = std::string("cannot close (") + std::strerror(errno) + ")";
  return error.empty();
}

}  // namespace platform
