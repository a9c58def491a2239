// Where an outside service's local client puts what it would send: one JSON line per call in a
// file of the data folder (gameanalytics.jsonl, appsflyer.jsonl, facebook.jsonl), each line with
// its UTC "time" last, so a run can be read and checked afterwards. A damaged file found at the
// start is set aside and a new one started (platform/base/json_lines_file.h).
//
// Lines hold what the service would receive, never the identifiers the client was configured
// with: those are secrets of the build.
#pragma once

#include <filesystem>
#include <string>

#include "platform/base/json_io.h"
#include "platform/base/json_lines_file.h"

namespace Vantora::Internal::Services {

class ServiceEventFile {
 public:
  // `fileName` inside the current engine's data folder.
  explicit ServiceEventFile(const std::string& fileName);

  // Appends `line` (an object) with "time" added. A line that cannot be written is dropped with a
  // warning, once until writing works again.
  void Write(platform::Json line);
  // Appends a line already made, time included.
  void WriteText(const std::string& jsonText);

  const std::filesystem::path& file() const { return file_.file(); }

 private:
  platform::JsonLinesFile file_;
  bool lastWriteFailed_ = false;
};

}  // namespace Vantora::Internal::Services
