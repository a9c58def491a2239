// Shared by the save-layer and data-store tests: a scratch persistent data folder, file helpers
// and file operations that fail on a chosen call.
#pragma once

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "toolkit/core/save/save_settings.h"

namespace save_test {

// A fresh folder, made the persistent data folder for the length of a test.
class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::temp_directory_path() /
             ("throng_save_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
              std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    VantoraTools::Core::Save::SaveSettings::SetPersistentDataPath(folder);
  }
  void TearDown() override {
    VantoraTools::Core::Save::SaveSettings::SetPersistentDataPath({});
    VantoraTools::Core::Save::SaveSettings::SetFileOps(nullptr);
    std::filesystem::remove_all(folder);
  }

  std::filesystem::path folder;
  // Keeps the expected warnings of first runs off the test output.
  platform::LogCapture quiet;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Names of the entries of a folder.
inline std::set<std::string> Entries(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The real file operations, except that the failAt-th call (counting every operation from 1)
// fails with EIO. failAt 0 fails nothing; calls counts every call made.
struct FailingFileOps {
  explicit FailingFileOps(int failAtCall) : failAt(failAtCall) {
    const platform::FileOps real = platform::FileOps::Real();
    ops.openForWrite = [this, real](const std::filesystem::path& p) {
      return Fails() ? -1 : real.openForWrite(p);
    };
    ops.write = [this, real](int fd, const char* data, std::size_t size) -> ssize_t {
      return Fails() ? -1 : real.write(fd, data, size);
    };
    ops.syncFile = [this, real](int fd) { return !Fails() && real.syncFile(fd); };
    ops.close = [this, real](int fd) {
      // A failed close still releases the descriptor, as POSIX close does.
      const bool fails = Fails();
      const bool closed = real.close(fd);
      return !fails && closed;
    };
    ops.rename = [this, real](const std::filesystem::path& from, const std::filesystem::path& to) {
      return !Fails() && real.rename(from, to);
    };
    ops.syncFolder = [this, real](const std::filesystem::path& f) {
      return !Fails() && real.syncFolder(f);
    };
    ops.remove = [this, real](const std::filesystem::path& p) {
      return !Fails() && real.remove(p);
    };
  }

  bool Fails() {
    if (++calls != failAt) return false;
    errno = EIO;
    return true;
  }

  int failAt;
  int calls = 0;
  platform::FileOps ops;
};

}  // namespace save_test
