// Shared by the pattern, pool and build-settings tests: an engine whose data folder is a fresh
// scratch folder (so stored settings never touch the working folder), made and remade on demand.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/scene/engine.h"

namespace patterns_test {

// A scratch folder named after the running test, removed when the test ends.
inline std::filesystem::path ScratchFolder(const std::string& what) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "throng_" + what + "_" + info->test_suite_name() + "_" + info->name() + "_" +
                     std::to_string(::getpid());
  for (char& c : name)
    if (c == '/') c = '_';
  std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

class ScratchEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = ScratchFolder("data");
    Restart();
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }
  // Ends the current engine (its objects get their destroy callbacks) and starts a new one on the
  // same data folder, as a restart of the program would.
  void Restart(platform::EngineConfig config = {}) {
    engine.reset();
    config.dataDir = dataDir;
    engine = std::make_unique<platform::Engine>(config);
  }
  platform::Engine& e() { return *engine; }

  std::filesystem::path dataDir;
  std::unique_ptr<platform::Engine> engine;
};

}  // namespace patterns_test
