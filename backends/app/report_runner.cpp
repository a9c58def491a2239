/*
 * Produces the level report and the funnel page and turns every failure into an exit code. A level
 * report checks the output folder first, then plays the levels twice through RunHeadless, best
 * before worst, pairs the two sets of records, prints the text and writes the JSON and HTML. The
 * funnel reads and prints before it checks the folder, so its text appears even when the page
 * cannot be written. Both share the folder check and the atomic write helper.
 */
#include "backends/app/report_runner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/app/headless_runner.h"
#include "backends/app/report_pages.h"
#include "platform/base/atomic_file.h"
#include "platform/base/data_dir.h"
#include "platform/services/analytics_funnel.h"

namespace app {
namespace {

namespace fs = std::filesystem;

fs::path OutDir(const Options& options) { return options.outDir.empty() ? "." : options.outDir; }

// Checks that `folder` exists (making it, and saying so in `made`) and takes files, before any
// long work is done.
bool CheckOutDir(const fs::path& folder, bool* made = nullptr) {
  std::error_code ec;
  // True only when this call created the folder; for one already there it is false, which later
  // keeps RunReport from removing a folder it did not make.
  bool created = fs::create_directories(folder, ec);
  if (made) *made = created;
  if (ec || !fs::is_directory(folder, ec)) {
    std::fprintf(stderr, "throng: --out: cannot use the folder %s: %s\n", folder.string().c_str(),
                 ec ? ec.message().c_str() : "not a folder");
    return false;
  }
  // Existing is not the same as writable, so an empty file goes through the same atomic write as
  // the real pages. A failure to delete it afterwards is ignored.
  fs::path probe = folder / ".throng-write-check";
  std::string error;
  if (!platform::WriteFileAtomically(probe, "", &error)) {
    std::fprintf(stderr, "throng: --out: cannot write in %s: %s\n", folder.string().c_str(),
                 error.c_str());
    return false;
  }
  fs::remove(probe, ec);
  return true;
}

bool Write(const fs::path& file, const std::string& text) {
  std::string error;
  if (!platform::WriteFileAtomically(file, text, &error)) {
    std::fprintf(stderr, "throng: %s not written: %s\n", file.string().c_str(), error.c_str());
    return false;
  }
  return true;
}

// A new empty folder for one run's settings and analytics, removed when the report is done, so
// that the report never touches the player's progress.
struct ScratchDataDir {
  fs::path path;
  ScratchDataDir() {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer. On failure path
    // stays empty, which callers must test and which makes the destructor remove nothing.
    std::string pattern = (fs::temp_directory_path() / "throng-report-XXXXXX").string();
    if (char* made = ::mkdtemp(pattern.data())) path = made;
  }
  ~ScratchDataDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

int RunFunnel(const Options& options) {
  const fs::path root = options.dataDir.empty() ? platform::DefaultDataDir() : options.dataDir;
  const fs::path out = OutDir(options);
  std::string error;
  std::optional<platform::FunnelReport> report = platform::ReadFunnel(root, error);
  if (!report) {
    std::fprintf(stderr, "throng: --funnel: %s\n", error.c_str());
    return 1;
  }
  std::fputs(FunnelText(*report).c_str(), stdout);
  if (!CheckOutDir(out) || !Write(out / "funnel.html", FunnelHtml(*report, root.string())))
    return 1;
  std::printf("funnel page: %s\n", (out / "funnel.html").string().c_str());
  return 0;
}

int RunReport(const Options& options) {
  const fs::path out = OutDir(options);
  bool made = false;
  if (!CheckOutDir(out, &made)) return 1;
  // A run that fails leaves no folder of its own behind.
  auto failed = [&](int status) {
    std::error_code ec;
    if (made) fs::remove(out, ec);  // only when still empty
    return status;
  };
  std::vector<ReportLevel> levels;
  // Best must come first: its records create the rows and the worst run only fills them in. The
  // scratch folder is scoped to one pass, so the second player starts without the first one's
  // progress.
  for (const char* mode : {"best", "worst"}) {
    ScratchDataDir data;
    if (data.path.empty()) {
      std::fprintf(stderr, "throng: --report: cannot make a scratch data folder\n");
      return failed(1);
    }
    Options run = options;
    run.report = false;
    run.autoplay = true;
    run.headless = true;
    run.autoplayMode = mode;
    run.dataDir = data.path;
    std::vector<platform::AutoplayLevelRecord> records;
    if (int status = RunHeadless(run, &records); status != 0) {
      std::fprintf(stderr, "throng: --report: the %s player's run failed (see above)\n", mode);
      return failed(status);
    }
    // Rows pair by position and must agree on the level index. If best played indexes 0, 1, 2 and
    // worst only 0, 1, the third row keeps a default worst record.
    for (size_t i = 0; i < records.size(); ++i) {
      if (mode[0] == 'b') {
        levels.push_back({records[i].index, records[i], {}});
      } else if (i < levels.size() && levels[i].index == records[i].index) {
        levels[i].worst = records[i];
      }
    }
  }
  std::fputs(LevelReportText(levels).c_str(), stdout);
  if (!Write(out / "level-report.json", LevelReportJson(levels)) ||
      !Write(out / "level-report.html", LevelReportHtml(levels)))
    return failed(1);
  std::printf("level report: %s and %s\n", (out / "level-report.html").string().c_str(),
              (out / "level-report.json").string().c_str());
  return 0;
}

}  // namespace app
