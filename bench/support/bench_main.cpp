// The one main of the benchmarks: default arguments, Google Benchmark's start and runs, the run
// times some programs tabulate, and the programs' closing steps.
#include "bench/support/bench_main.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string_view>
#include <utility>

namespace bench {
namespace {

std::vector<std::function<void()>>& Steps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}
std::vector<std::string>& Defaults() {
  static std::vector<std::string> defaults;
  return defaults;
}
bool& Recording() {
  static bool recording = false;
  return recording;
}
std::map<std::string, double>& Times() {
  static std::map<std::string, double> times;
  return times;
}

// Console output as usual, and every run's time kept: the median of the repetitions, or the
// single run's time without repetitions.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  explicit RecordingReporter(OutputOptions pOptions) : ConsoleReporter(pOptions) {}
  void ReportRuns(const std::vector<Run>& pRuns) override {
    for (const Run& run : pRuns) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        Times()[name] = run.GetAdjustedRealTime();
        medians_[name] = true;
      } else if (run.run_type == Run::RT_Iteration && !medians_[name]) {
        Times()[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(pRuns);
  }

 private:
  std::map<std::string, bool> medians_;
};

// The console options the library's own reporter would take from the command line: colour on a
// terminal unless --benchmark_color says otherwise, tabular counters when asked for.
benchmark::ConsoleReporter::OutputOptions ConsoleOptions(const std::vector<char*>& pArguments) {
  bool color = ::isatty(STDOUT_FILENO) != 0;
  bool tabular = false;
  const auto value = [](std::string_view pArgument, std::string_view pFlag) {
    return pArgument.substr(pFlag.size());
  };
  const auto truthy = [](std::string_view pValue) {
    return pValue == "true" || pValue == "yes" || pValue == "1" || pValue == "on";
  };
  for (const char* argument : pArguments) {
    if (!argument) continue;
    const std::string_view text(argument);
    if (text.starts_with("--benchmark_color=")) {
      const std::string_view v = value(text, "--benchmark_color=");
      if (v != "auto") color = truthy(v);
    } else if (text.starts_with("--benchmark_counters_tabular=")) {
      tabular = truthy(value(text, "--benchmark_counters_tabular="));
    }
  }
  int options = benchmark::ConsoleReporter::OO_None;
  if (color) options |= benchmark::ConsoleReporter::OO_Color;
  if (tabular) options |= benchmark::ConsoleReporter::OO_Tabular;
  return static_cast<benchmark::ConsoleReporter::OutputOptions>(options);
}

}  // namespace

AfterRuns::AfterRuns(std::function<void()> pStep) {
  Steps().push_back(std::move(pStep));
}

DefaultArguments::DefaultArguments(std::vector<std::string> pArguments) {
  for (std::string& argument : pArguments) Defaults().push_back(std::move(argument));
}

RecordRunTimes::RecordRunTimes() {
  Recording() = true;
}

const std::map<std::string, double>& RunTimes() {
  return Times();
}

std::filesystem::path ScratchFolder(const std::string& pName) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("throng_bench_" + pName + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace bench

int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  std::vector<std::string>& defaults = bench::Defaults();
  std::vector<char*> extra;
  for (std::string& argument : defaults) extra.push_back(argument.data());
  arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), extra.begin(), extra.end());
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);  // argv ends with a null, as the library may expect
  const auto options = bench::ConsoleOptions(arguments);
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  if (bench::Recording()) {
    bench::RecordingReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  for (const auto& step : bench::Steps()) step();
  return 0;
}
