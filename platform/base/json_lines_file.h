// An append-only file of JSON lines (one JSON value per line, each ended by a newline), for event
// logs in the data folder: the analytics sink and the outside services' local clients.
//
// Before the first line of a run is appended, the file already on disk is checked once: when its
// last line is cut short (no newline at the end) or a line is not JSON, the whole file is set
// aside, renamed to "<name>.damaged" (or "<name>.damaged-2", "-3", ... when that exists), with one
// warning naming the file, the line and the new name, and a new file is started. A new line is
// thus never glued to the end of a broken one, and nothing already written is lost.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::filesystem::path file);

  // Appends `jsonText` and a newline with one write call (lines never interleave or break),
  // creating the file and its folder when missing. False with `error` set when it cannot.
  bool Append(std::string_view jsonText, std::string& error);

  const std::filesystem::path& file() const { return file_; }
  // Where the damaged file found at the start was moved; empty when none was.
  const std::filesystem::path& setAside() const { return setAside_; }

 private:
  void CheckOnce();

  std::filesystem::path file_;
  std::filesystem::path setAside_;
  bool checked_ = false;
};

// Why `text` is not a file of JSON lines ("line 3 is not JSON", "line 5 is cut short"), or empty
// when it is one. An empty text is one.
std::string JsonLinesFault(std::string_view text);

}  // namespace platform
