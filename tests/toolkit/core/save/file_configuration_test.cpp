/*
 * Checks how a configuration joins its directory mode, directory, file name and extension into a
 * path, and how a path is split back into those fields. The fixture points the persistent data
 * folder at a fresh scratch folder before each test, so relative configurations resolve under
 * `folder` while full-path ones ignore it. The path tests only compare values; the last test
 * writes files, because the search for a free iteration name depends on what is on disk.
 */
#include "toolkit/core/save/file_configuration.h"

#include <gtest/gtest.h>

#include "toolkit/core/save/save_test_support.h"

namespace {

using VantoraTools::Core::Save::FileConfiguration;
using Mode = FileConfiguration::DirectoryMode;

class FileConfigurationTest : public save_test::SaveFolderTest {};

TEST_F(FileConfigurationTest, DefaultIsMySaveInThePersistentFolder) {
  const FileConfiguration config;
  EXPECT_EQ(config.directoryMode, Mode::RelativeToPersistentDataPath);
  EXPECT_EQ(config.directory, "");
  EXPECT_EQ(config.fileName, "mySave");
  EXPECT_EQ(config.fileExtension, "save");
  EXPECT_EQ(config.GetFilePath(), folder / "mySave.save");
}

TEST_F(FileConfigurationTest, PathsByMode) {
  EXPECT_EQ(
      FileConfiguration(Mode::RelativeToPersistentDataPath, "slots", "a", "json").GetFilePath(),
      folder / "slots" / "a.json");
  EXPECT_EQ(FileConfiguration(Mode::FullPath, "/var/tmp/x", "a", "save").GetFilePath(),
            std::filesystem::path("/var/tmp/x/a.save"));
  EXPECT_EQ(FileConfiguration(Mode::FullPath, "/var/tmp/x", "a", "save").fileDirectory(),
            std::filesystem::path("/var/tmp/x"));
}

TEST_F(FileConfigurationTest, FromFullPath) {
  const FileConfiguration config(std::filesystem::path("/data/saves/slot_1.save"));
  EXPECT_EQ(config.directoryMode, Mode::FullPath);
  EXPECT_EQ(config.directory, "/data/saves");
  EXPECT_EQ(config.fileName, "slot_1");
  EXPECT_EQ(config.fileExtension, "save");
  EXPECT_EQ(config.GetFilePath(), std::filesystem::path("/data/saves/slot_1.save"));
  // Without an extension the path comes back without a trailing dot.
  EXPECT_EQ(FileConfiguration(std::filesystem::path("/data/notes")).GetFilePath(),
            std::filesystem::path("/data/notes"));
}

TEST_F(FileConfigurationTest, IterationNames) {
  // The number is padded to at least four digits, so 37 gives _0037, while 12345 keeps all five.
  // Values below 2, negative ones included, give the bare name.
  const std::pair<int, const char*> cases[] = {
      {-1, "mySave"},     {0, "mySave"},       {1, "mySave"},
      {2, "mySave_0002"}, {37, "mySave_0037"}, {12345, "mySave_12345"},
  };
  for (const auto& [iteration, expected] : cases) {
    EXPECT_EQ(FileConfiguration::GetFileIterationName("mySave", iteration), expected) << iteration;
  }
}

TEST_F(FileConfigurationTest, CreateIterationFromTakesTheFirstFreeName) {
  const FileConfiguration base;
  EXPECT_EQ(FileConfiguration::CreateIterationFrom(base).GetFilePath(), folder / "mySave.save");
  save_test::WriteText(folder / "mySave.save", "{}");
  // Iterations 0 and 1 both name the bare file, so the next free one is 2.
  const FileConfiguration next = FileConfiguration::CreateIterationFrom(base);
  // The base is relative, yet its iteration comes back in full-path mode.
  EXPECT_EQ(next.directoryMode, Mode::FullPath);
  EXPECT_EQ(next.GetFilePath(), folder / "mySave_0002.save");
  save_test::WriteText(folder / "mySave_0002.save", "{}");
  EXPECT_EQ(FileConfiguration::CreateIterationFrom(base).GetFilePath(),
            folder / "mySave_0003.save");
  // The search starts at the number given and leaves lower gaps alone: 3 is still free here, yet
  // asking from 7 gives 7.
  EXPECT_EQ(FileConfiguration::CreateIterationFrom(base, 7).GetFilePath(),
            folder / "mySave_0007.save");
}

}  // namespace
