// Shared by the pattern, pool and build-settings tests: an engine whose data folder is a fresh
// scratch folder (so stored settings never touch the working folder), made and remade on demand.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/engine/engine.h"
#include "support/scratch_folder.h"

namespace patterns_test {

// A scratch folder named after the running test, removed when the test ends.
using test_support::ScratchFolder;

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
