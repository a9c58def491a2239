// Shared set-up of the content tests: an engine whose assets folder is the fixtures folder, a
// cleared creation journal, and helpers to find objects and write throw-away asset folders.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content_types.h"
#include "platform/content/asset_database.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

namespace content_test {

inline std::filesystem::path FixturesDir() {
  return std::filesystem::path(THRONG_SOURCE_DIR) / "tests/platform/content/fixtures";
}

// A fresh empty folder per call, removed with the object.
class TempAssets {
 public:
  TempAssets() {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("throng_content_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(root_);
  }
  ~TempAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }
  void Write(const std::string& assetPath, const std::string& text) const {
    const auto file = root_ / (assetPath + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  platform::AssetDatabase& db() const { return platform::AssetDatabase::ForFolder(root_); }

 private:
  std::filesystem::path root_;
};

class ContentTest : public ::testing::Test {
 protected:
  ContentTest() : engine_(platform::EngineConfig{{}, FixturesDir()}) {}
  void SetUp() override { Journal().clear(); }

  // Depth-first count of objects in every loaded scene, inactive ones included.
  int CountObjects() {
    int n = 0;
    engine_.ForEachObject(true, [&](platform::SceneObject&) { ++n; });
    return n;
  }
  platform::SceneObject* Child(platform::SceneObject& root, const std::string& path) {
    platform::Transform* t = root.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }

  platform::Engine engine_;
};

}  // namespace content_test
