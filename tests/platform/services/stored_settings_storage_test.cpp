// Settings kept somewhere other than a file (the browser's local storage): values survive a new
// store through the storage, its failures are reported as file failures are, and putting the
// files back works.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include <unistd.h>

#include "platform/base/log.h"
#include "platform/services/stored_settings.h"

namespace platform {
namespace {

// The fixture replaces the storage with an in-memory map and lets a test make reads or writes
// fail. SetStorage is static, so the replacement holds for each StoredSettings made afterwards.
// Both functions capture this, so TearDown has to take them out again before the fixture is
// destroyed.
class StoredSettingsStorageTest : public testing::Test {
 protected:
  void SetUp() override {
    StoredSettings::SetStorage(
        {[this](const std::filesystem::path& file,
                std::string& error) -> std::optional<std::string> {
           // Counted before the failure check, so a failed read counts too; writes below counts
           // only those that succeeded.
           ++reads;
           if (failReads) {
             error = "storage unavailable";
             return std::nullopt;
           }
           const auto it = kept.find(file.string());
           // Nothing stored yet is reported as no text with error left alone, while a failed read
           // also fills error. That difference is what separates a first start from a fault.
           if (it == kept.end()) return std::nullopt;
           return it->second;
         },
         [this](const std::filesystem::path& file, std::string_view text, std::string& error) {
           if (failWrites) {
             error = "quota exceeded";
             return false;
           }
           kept[file.string()] = std::string(text);
           ++writes;
           return true;
         }});
  }
  void TearDown() override { StoredSettings::SetStorage({}); }

  std::map<std::string, std::string> kept;
  bool failReads = false, failWrites = false;
  int reads = 0, writes = 0;
};

TEST_F(StoredSettingsStorageTest, ValuesGoThroughTheStorageNotTheDisk) {
  const std::filesystem::path file = "/nowhere/settings.json";
  {
    // The inner scope ends this store before the second one is made, so the values below can only
    // have come back through the storage.
    StoredSettings settings(file);
    settings.SetInt("Level", 7);
    settings.SetString("AppVersion", "0.1.0");
  }
  EXPECT_FALSE(std::filesystem::exists("/nowhere"));
  ASSERT_EQ(kept.count(file.string()), 1u);
  StoredSettings reloaded(file);
  EXPECT_EQ(reloaded.GetInt("Level"), 7);
  EXPECT_EQ(reloaded.GetString("AppVersion"), "0.1.0");
  // One read for each of the two stores: the values are fetched once, and the setters and getters
  // do not go back to the storage.
  EXPECT_EQ(reads, 2);
}

TEST_F(StoredSettingsStorageTest, DamagedOrUnreadableTextStartsEmptyWithOneWarning) {
  struct Case {
    const char* what;
    bool failRead;
    const char* text;
    const char* warning;
  };
  // In the first case the text does not matter, because the reader fails before it looks at the
  // map. Broken JSON is reported with the file name, a value of the wrong type with the name of
  // its key.
  const Case cases[] = {{"unreadable", true, "", "storage unavailable"},
                        {"not JSON", false, "{\"ints\": ", "settings.json"},
                        {"wrong shape", false, "{\"ints\": {\"Level\": \"one\"}}", "Level"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kept["s/settings.json"] = c.text;
    failReads = c.failRead;
    // A new capture for each case, so the count of one warning covers this load alone.
    LogCapture log;
    StoredSettings settings("s/settings.json");
    EXPECT_FALSE(settings.HasKey("Level"));
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
  }
}

TEST_F(StoredSettingsStorageTest, AFailedWriteKeepsTheValueAndWarnsOnce) {
  failWrites = true;
  LogCapture log;
  StoredSettings settings("s/settings.json");
  settings.SetInt("Level", 1);
  // The second change fails to reach the storage like the first, yet the count below stays at one:
  // a repeated failure is not reported again.
  settings.SetInt("Level", 2);
  EXPECT_EQ(settings.GetInt("Level"), 2);
  EXPECT_EQ(log.Count(LogType::Warning), 1);
  EXPECT_TRUE(log.Contains(LogType::Warning, "quota exceeded"));
  failWrites = false;
  // Once writing works, Save stores the latest value, 2, not the one whose write failed first.
  EXPECT_TRUE(settings.Save());
  EXPECT_NE(kept["s/settings.json"].find("\"Level\": 2"), std::string::npos);
}

// Changes that belong together are one write; a change to the value a key already holds is none.
TEST_F(StoredSettingsStorageTest, ABatchIsOneWriteAndNoChangeWritesNothing) {
  StoredSettings settings("s/settings.json");
  {
    // The batch lasts as long as this variable, so it needs a name: an unnamed temporary would end
    // on the same line and hold nothing back.
    const StoredSettings::Batch outer(settings);
    settings.SetInt("Level", 1);
    {
      const StoredSettings::Batch inner(settings);
      settings.SetInt("EventLevel", 2);
    }
    EXPECT_EQ(writes, 0) << "the inner batch leaves the write to the outer one";
    settings.SetString("AppVersion", "0.1.0");
  }
  EXPECT_EQ(writes, 1);
  // A reference into the map, taken after the write so that the entry exists with its text.
  const std::string& text = kept["s/settings.json"];
  EXPECT_NE(text.find("\"Level\": 1"), std::string::npos);
  EXPECT_NE(text.find("\"EventLevel\": 2"), std::string::npos);

  // Nothing changed: no write, inside a batch or out of one.
  {
    const StoredSettings::Batch nothing(settings);
    settings.SetInt("Level", 1);
  }
  settings.SetString("AppVersion", "0.1.0");
  // Deleting a key that is not there and clearing a store that is already empty change nothing, so
  // neither may write.
  settings.DeleteKey("missing");
  StoredSettings empty("s/other.json");
  empty.DeleteAll();
  EXPECT_EQ(writes, 1);

  // A key of the other kind with an equal-looking value is a change.
  settings.SetString("Level", "1");
  // Level held the number 1 and now holds the text "1". Comparing only how the values look would
  // miss this and leave the old kind in the storage.
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(StoredSettings("s/settings.json").GetString("Level"), "1");
}

TEST_F(StoredSettingsStorageTest, AnEmptyStoragePutsTheFilesBack) {
  // SetUp has already installed the map, so this call is what switches back to files; the empty
  // map at the end shows that its functions were not used.
  StoredSettings::SetStorage({});
  const std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("storage_test_" + std::to_string(::getpid()));
  // Clears what an earlier run with the same process id may have left. The folder is then missing,
  // so the store has to create it in order to save.
  std::filesystem::remove_all(folder);
  {
    StoredSettings settings(folder / "settings.json");
    settings.SetInt("Level", 3);
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "settings.json"));
  EXPECT_TRUE(kept.empty());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
