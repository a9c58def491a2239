// The level funnel of many players, read back from the analytics files the runs wrote
// (FileAnalyticsSink's JSON lines): per level, how many starts, completions and failures were
// sent, how many players started it at least once, and the median of the seconds each finished
// attempt took ("Time:<level>" design events).
//
// One pass over each file with memory bounded by the number of levels: no event is kept. Times
// are counted in tenths of a second, so the median is exact to a tenth. A line that is not an
// event is skipped with one warning naming the file and the line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FunnelLevel {
  std::string name;  // as sent, "Level_0004"
  int64_t starts = 0, completions = 0, failures = 0;
  int64_t players = 0;                 // players who started it at least once
  std::optional<double> medianSeconds;  // of its "Time:" events; none when there were none
};

struct FunnelReport {
  int64_t players = 0;
  int64_t events = 0;        // lines read as events
  int64_t skippedLines = 0;  // damaged lines
  std::vector<FunnelLevel> levels;  // in level order ("Level_0002" before "Level_0010")
};

// Builds a report line by line; players are read one after the other.
class FunnelBuilder {
 public:
  void BeginPlayer();
  // Returns false (and counts the line as skipped) when `line` is not a JSON object with a
  // "kind". Blank lines are ignored.
  bool AddLine(std::string_view line);
  FunnelReport Finish() const;

 private:
  struct Level {
    int64_t starts = 0, completions = 0, failures = 0, players = 0;
    int64_t startedBy = -1;                  // the last player counted in `players`
    std::map<int32_t, int64_t> tenthsCount;  // finished attempts by duration in tenths
  };
  Level& LevelNamed(std::string_view name);

  std::map<std::string, Level, std::less<>> levels_;
  int64_t player_ = -1;
  int64_t events_ = 0, skipped_ = 0;
  std::string scratch_;  // unescaped text of the line being read
};

// The folders under `root` (itself included) that hold an "analytics.jsonl", one per player; a
// player's own subfolders are not searched further. Sorted by path.
std::vector<std::filesystem::path> FunnelPlayerFiles(const std::filesystem::path& root);

// Reads every player's file under `root`. Returns nothing with `error` set when `root` is
// missing or holds no analytics file, or a file cannot be read.
std::optional<FunnelReport> ReadFunnel(const std::filesystem::path& root, std::string& error);

// The level-number order used for the rows: names compared by their digits as numbers.
bool LevelNameLess(std::string_view a, std::string_view b);

}  // namespace platform
