// Shared by the service SDK's tests: engines on the shipped assets (or a scratch assets folder)
// over one scratch data folder, started as the program starts them, so that several launches of
// the program can be played in a row; the JSON lines each outside service's file holds.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/atomic_file.h"
#include "platform/base/clock.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/engine/startup.h"
#include "platform/services/analytics_sink.h"
#include "support/scratch_folder.h"

namespace sdk_test {

class SdkTest : public ::testing::Test {
 protected:
  SdkTest() : dataDir(test_support::ScratchFolder("sdk")) {}
  ~SdkTest() override {
    Stop();
    std::filesystem::remove_all(dataDir);
  }

  // A new engine on the data folder; `ads` "debug" attaches the debug backend. Start-up steps
  // (the SDK's set-up among them) run unless `startUp` is false.
  platform::Engine& Launch(const std::string& ads = "", bool startUp = true, bool tester = false) {
    Stop();
    platform::EngineConfig config{dataDir, assetsDir};
    config.ads = ads;
    config.tester = tester;
    engine = std::make_unique<platform::Engine>(config);
    engine->clock().SetWallClockSource([this] { return wall; });
    auto sink = std::make_unique<platform::MemoryAnalyticsSink>();
    sinkEvents = sink.get();
    engine->SetAnalytics(std::move(sink));
    platform::RegisterContentScenes(*engine);
    if (startUp) platform::RunStartupSteps(*engine);
    return *engine;
  }
  // Ends the running engine as the program does (quit steps, then the engine goes).
  void Stop() {
    if (!engine) return;
    engine->Shutdown();
    engine.reset();
    sinkEvents = nullptr;
  }

  void Step(int frames = 1, float seconds = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) {
      wall += std::chrono::duration_cast<platform::Clock::WallTime::duration>(
          std::chrono::duration<double>(seconds));
      engine->Step(seconds);
    }
  }
  // Steps whole frames of 1/60 s until `seconds` of game time have passed.
  void Wait(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
  void JumpWall(double seconds) {
    wall += std::chrono::duration_cast<platform::Clock::WallTime::duration>(
        std::chrono::duration<double>(seconds));
  }

  // Every line of a file in the data folder, parsed; none when it is missing.
  std::vector<platform::Json> Lines(const std::string& file) const {
    std::vector<platform::Json> out;
    const auto text = platform::ReadWholeFile(dataDir / file);
    if (!text) return out;
    size_t start = 0;
    while (start < text->size()) {
      size_t end = text->find('\n', start);
      if (end == std::string::npos) end = text->size();
      out.push_back(platform::Json::parse(text->substr(start, end - start)));
      start = end + 1;
    }
    return out;
  }
  // Each line as "kind name[=value]" (design and attribution events) or "kind" otherwise.
  std::vector<std::string> Summary(const std::string& file) const {
    std::vector<std::string> out;
    for (const platform::Json& line : Lines(file)) {
      std::string s = line.value("kind", "?");
      auto add = [&s](const char* separator, const std::string& part) {
        s.append(separator).append(part);
      };
      if (line.contains("name")) add(" ", line["name"].get<std::string>());
      if (line.contains("status")) {
        add(" ", line["status"].get<std::string>());
        add(" ", line["names"][0].get<std::string>());
      }
      if (line.contains("value")) add("=", line["value"].dump());
      if (line.contains("score")) add(" score ", line["score"].dump());
      if (line.contains("adType")) add(" ", line["adType"].get<std::string>());
      if (line.contains("values")) add(" ", line["values"].dump());
      out.push_back(s);
    }
    return out;
  }

  platform::LogCapture log;
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir = std::filesystem::path(THRONG_SOURCE_DIR) / "assets";
  std::unique_ptr<platform::Engine> engine;
  platform::MemoryAnalyticsSink* sinkEvents = nullptr;
  platform::Clock::WallTime wall = platform::Clock::WallTime(std::chrono::seconds(1'800'000'000));
};

}  // namespace sdk_test
