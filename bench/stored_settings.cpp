// Saving and loading the stored settings with 1,000, 10,000 and 100,000 keys: one whole save
// (the text built and written atomically) and one whole load. Both should grow linearly with
// the number of keys; the counter "time_per_key" stays about level across the sizes when they do.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/bench_main.h"
#include "platform/base/log.h"
#include "platform/services/stored_settings.h"

namespace {

// A settings file of `pKeys` integers and a tenth as many texts, written once.
std::filesystem::path Filled(const std::filesystem::path& pFolder, int64_t pKeys) {
  const std::filesystem::path file = pFolder / "settings.json";
  platform::StoredSettings settings(file, /*autoSave=*/false);
  for (int64_t i = 0; i < pKeys; ++i) {
    const std::string key = "Key" + std::to_string(i * 7919 % pKeys);
    if (i % 10 == 0)
      settings.SetString(key, "text " + std::to_string(i));
    else
      settings.SetInt(key, static_cast<int32_t>(i));
  }
  settings.Save();
  return file;
}

void BM_SettingsSave(benchmark::State& pState) {
  platform::Log::SetEcho(false);
  const std::filesystem::path folder = bench::ScratchFolder("settings_save");
  platform::StoredSettings settings(Filled(folder, pState.range(0)), /*autoSave=*/false);
  for (auto _ : pState) benchmark::DoNotOptimize(settings.Save());
  pState.counters["keys"] = static_cast<double>(pState.range(0));
  pState.counters["time_per_key"] = benchmark::Counter(
      static_cast<double>(pState.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsSave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SettingsLoad(benchmark::State& pState) {
  platform::Log::SetEcho(false);
  const std::filesystem::path folder = bench::ScratchFolder("settings_load");
  const std::filesystem::path file = Filled(folder, pState.range(0));
  for (auto _ : pState) {
    platform::StoredSettings settings(file, /*autoSave=*/false);
    benchmark::DoNotOptimize(settings.HasKey("Key1"));
  }
  pState.counters["keys"] = static_cast<double>(pState.range(0));
  pState.counters["time_per_key"] = benchmark::Counter(
      static_cast<double>(pState.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsLoad)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
