/*
 * Covers save objects that know their own file: some are made by Create from a file name, one has
 * its configuration assigned as a field. Save writes the object's fields to the file its
 * configuration names, and Load brings them back with hooks called around both. A Load that
 * returns false still changes the object, because it goes through ResetData instead of leaving the
 * old values in place. The configuration has to be set before the first save, load or delete,
 * since it decides which file they touch.
 */
#include "toolkit/core/save/save_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "toolkit/core/save/example_save_data.h"
#include "toolkit/core/save/save_test_support.h"
#include "toolkit/core/save/scriptable_save_data.h"

namespace {

using platform::LogCapture;
using platform::LogType;
using VantoraTools::Core::Save::ExampleSaveData;
using VantoraTools::Core::Save::FileConfiguration;
using VantoraTools::Core::Save::SaveData;
using VantoraTools::Core::Save::ScriptableSaveData;

class SaveDataTest : public save_test::SaveFolderTest {};

// Records the order of the hooks around Save and Load.
class HookedSave : public SaveData<HookedSave> {
 public:
  int value = 0;
  // Points at a vector owned by the test, which must outlive the hook calls. It is not listed in
  // jsonFields, so it is neither written to the file nor read from it.
  std::vector<std::string>* calls = nullptr;
  static constexpr auto jsonFields =
      std::make_tuple(VantoraTools::Core::Save::JsonField("value", &HookedSave::value));

  // Records the call without touching `value`, since the test looks only at the order of the
  // hooks.
  void ResetData() override { Record("ResetData"); }
  void OnBeforeSave() override { Record("OnBeforeSave"); }
  void OnAfterSave() override { Record("OnAfterSave"); }
  void OnBeforeLoad() override { Record("OnBeforeLoad"); }
  void OnAfterLoad() override { Record("OnAfterLoad"); }

 private:
  void Record(const char* name) {
    // Hooks that run before a test has set `calls` go unrecorded instead of writing through null.
    if (calls) calls->push_back(name);
  }
};

TEST_F(SaveDataTest, CreateNamesTheFileInThePersistentFolder) {
  auto data = ExampleSaveData::Create("profile");
  EXPECT_EQ(data->saveFileConfig(),
            FileConfiguration(FileConfiguration::DirectoryMode::RelativeToPersistentDataPath, "",
                              "profile", "save"));
  EXPECT_EQ(data->saveFileConfig().GetFilePath(), folder / "profile.save");
  EXPECT_EQ(ExampleSaveData::Create()->saveFileConfig().GetFilePath(), folder / "mySave.save");
}

TEST_F(SaveDataTest, SaveThenLoadInAFreshObject) {
  auto data = ExampleSaveData::Create("profile");
  data->playerName = "Ana";
  data->level = 4;
  data->unlockedItems = {"hat"};
  ASSERT_TRUE(data->Save());

  // A second object of the same name resolves to the same path, so matching values can only have
  // come through the file.
  auto fresh = ExampleSaveData::Create("profile");
  EXPECT_TRUE(fresh->Load());
  EXPECT_EQ(fresh->playerName, "Ana");
  EXPECT_EQ(fresh->level, 4);
  EXPECT_EQ(fresh->unlockedItems, std::vector<std::string>{"hat"});

  // The copy takes the file configuration along with the fields, so saving it would write to the
  // same file as the object it came from.
  auto copy = ExampleSaveData::Duplicate(*fresh);
  EXPECT_EQ(copy->playerName, "Ana");
  EXPECT_EQ(copy->saveFileConfig(), fresh->saveFileConfig());

  data->DeleteFile();
  EXPECT_FALSE(std::filesystem::exists(folder / "profile.save"));
  data->DeleteFile();  // nothing left to delete: no error
}

TEST_F(SaveDataTest, HooksRunInOrder) {
  std::vector<std::string> calls;
  auto data = HookedSave::Create("hooked");
  data->calls = &calls;
  data->Load();  // no file yet
  data->Save();
  data->Load();
  // With no file, ResetData runs between the two load hooks, and OnAfterLoad still follows
  // although the load failed. The second load finds a file and skips ResetData.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"OnBeforeLoad", "ResetData", "OnAfterLoad", "OnBeforeSave",
                                      "OnAfterSave", "OnBeforeLoad", "OnAfterLoad"}));
}

// A first run and a damaged file both start from the defaults; the damaged file stays on disk
// for whoever wants to look at it, until the next explicit save.
TEST_F(SaveDataTest, LoadFallsBackToDefaults) {
  // A null text means no file at all, which is a warning; an empty text means a file of zero
  // length, which is an error like the other damaged ones.
  const std::pair<const char*, const char*> files[] = {
      {"missing", nullptr},
      {"empty", ""},
      {"truncated", R"({"playerName":"An)"},
      {"not JSON", "<save/>"},
      {"wrong shape", R"({"level":"twelve"})"},
  };
  for (const auto& [what, text] : files) {
    std::filesystem::remove_all(folder);
    if (text) save_test::WriteText(folder / "profile.save", text);
    auto data = ExampleSaveData::Create("profile");
    // Values away from the defaults, so the checks below pass only if Load really resets them, for
    // example level from 40 to 1.
    data->playerName = "Stale";
    data->level = 40;
    LogCapture log;
    EXPECT_FALSE(data->Load()) << what;
    EXPECT_EQ(data->playerName, "Player") << what;
    EXPECT_EQ(data->level, 1) << what;
    if (text) {
      EXPECT_EQ(save_test::ReadText(folder / "profile.save"), text) << what;
      EXPECT_EQ(log.Count(LogType::Error), 2) << what;  // the fixed line and its cause
      EXPECT_TRUE(log.Contains(LogType::Error, "[Save] Error, fail to load file at")) << what;
    } else {
      EXPECT_TRUE(log.Contains(LogType::Warning, "file does not exist")) << what;
    }
  }
}

TEST_F(SaveDataTest, ScriptableSaveDataUsesItsAuthoredConfiguration) {
  ScriptableSaveData data;
  data.saveConfig = FileConfiguration(
      FileConfiguration::DirectoryMode::RelativeToPersistentDataPath, "slots", "slotA", "dat");
  data.score = 42.5f;
  data.lastSaveDate = "today";
  data.SaveInEditor();
  EXPECT_TRUE(std::filesystem::exists(folder / "slots" / "slotA.dat"));

  ScriptableSaveData other;
  other.saveConfig = data.saveConfig;
  other.LoadInEditor();
  EXPECT_EQ(other.score, 42.5f);
  EXPECT_EQ(other.lastSaveDate, "today");

  other.DeleteFileInEditor();
  EXPECT_FALSE(std::filesystem::exists(folder / "slots" / "slotA.dat"));
  // The file is gone by now, so this load takes the fallback path; 3 must turn into 0 through
  // ResetData.
  other.score = 3;
  other.LoadInEditor();
  EXPECT_EQ(other.score, 0.0f);
  EXPECT_EQ(other.lastSaveDate, "today");  // ResetData clears the score only
}

}  // namespace
