// The benchmarks' shared main (bench_main.cpp, linked into every bench_ program): Google
// Benchmark's command line, the runs, then each program's own figures. A program adds to it with
// objects at namespace scope, made before main runs:
//
//   const bench::AfterRuns kFigures([] { std::printf("...\n", ...); });
//   const bench::DefaultArguments kRepeat({"--benchmark_repetitions=5"});
//   const bench::RecordRunTimes kTimes;  // then bench::RunTimes() in an AfterRuns step
//
// and with a scratch data folder for the engines it makes (ScratchFolder).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// A step run once after every benchmark has run, in the order the steps were made.
class AfterRuns {
 public:
  explicit AfterRuns(std::function<void()> pStep);
};

// Arguments put before the command line's own, so that the command line can still change them.
class DefaultArguments {
 public:
  explicit DefaultArguments(std::vector<std::string> pArguments);
};

// Asks the main to keep every run's time for RunTimes (the console output stays as it is).
class RecordRunTimes {
 public:
  RecordRunTimes();
};

// Per run name ("Name/arg:1/..."), the median real time of its repetitions, or its single run's
// time without repetitions, in the benchmark's time unit. Filled once the runs are over.
const std::map<std::string, double>& RunTimes();

// An empty folder for this program's data, named after `pName` and the process
// (throng_bench_<name>_<pid> in the temporary folder), so that runs side by side never share one.
// The caller removes it when done.
std::filesystem::path ScratchFolder(const std::string& pName);

}  // namespace bench
