// Reading the level funnel from a generated analytics file of 100,000 and 1,000,000 events (the
// game's own lines: starts, completions, failures and times over fourteen levels). Prints the
// events read per second (goal: over a million) and how much the process's peak memory grew
// while reading (goal: flat, the same for both sizes).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "bench/support/bench_main.h"
#include "platform/base/log.h"
#include "platform/services/analytics_funnel.h"
#include "platform/services/analytics_sink.h"

namespace {

namespace fs = std::filesystem;

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A data folder whose analytics.jsonl holds `events` lines, made once per size.
fs::path MakeFolder(int64_t events) {
  const fs::path folder = bench::ScratchFolder("funnel_" + std::to_string(events));
  std::ofstream out(folder / "analytics.jsonl");
  const std::string time = "2026-01-01T00:00:00.000Z";
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int64_t written = 0;
  int level = 0;
  while (written < events) {
    char name[24];  // "Level_" and any int
    std::snprintf(name, sizeof name, "Level_%04d", level);
    platform::AnalyticsEvent event;
    event.kind = platform::AnalyticsEvent::Kind::Progression;
    event.status = platform::ProgressionStatus::Start;
    event.names = {name};
    out << platform::AnalyticsEventLine(event, time) << '\n';
    bool won = next() % 3 != 0;
    event.status = won ? platform::ProgressionStatus::Complete : platform::ProgressionStatus::Fail;
    out << platform::AnalyticsEventLine(event, time) << '\n';
    platform::AnalyticsEvent seconds;
    seconds.kind = platform::AnalyticsEvent::Kind::Design;
    seconds.name = std::string("Time:") + name;
    seconds.value = 10.0f + static_cast<float>(next() % 400) / 10.0f;
    out << platform::AnalyticsEventLine(seconds, time) << '\n';
    written += 3;
    if (won) level = (level + 1) % 14;
  }
  return folder;
}

void BM_Funnel(benchmark::State& state) {
  platform::Log::SetEcho(false);
  const int64_t events = state.range(0);
  fs::path folder = MakeFolder(events);
  long before = PeakKilobytes();
  int64_t read = 0;
  for (auto _ : state) {
    std::string error;
    auto report = platform::ReadFunnel(folder, error);
    if (!report) {
      state.SkipWithError(error.c_str());
      break;
    }
    read += report->events;
    benchmark::DoNotOptimize(report);
  }
  state.SetItemsProcessed(read);
  state.counters["events_per_s"] =
      benchmark::Counter(static_cast<double>(read), benchmark::Counter::kIsRate);
  state.counters["peak_growth_kB"] = static_cast<double>(PeakKilobytes() - before);
  state.counters["file_MB"] = static_cast<double>(fs::file_size(folder / "analytics.jsonl")) / 1e6;
  fs::remove_all(folder);
}
BENCHMARK(BM_Funnel)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
