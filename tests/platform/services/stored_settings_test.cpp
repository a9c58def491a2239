// Settings survive a restart; a damaged file gives one warning, empty settings, and stays on
// disk until a change is saved.
#include "platform/services/stored_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/atomic_file.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder and the path of a settings file that does not exist yet. The
// process id in the folder name keeps test programs running side by side out of each other's
// files.
class StoredSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(testing::TempDir()) / ("stored_settings_test_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "settings.json";
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Binary mode keeps the bytes as given, which the damaged texts below rely on. The temporary
  // stream closes at the end of the statement, so the file is complete before a store reads it.
  void WriteRaw(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }

  fs::path folder_;
  fs::path file_;
};

TEST_F(StoredSettingsTest, ValuesSurviveANewInstance) {
  LogCapture capture;
  {
    StoredSettings settings(file_);
    EXPECT_FALSE(settings.HasKey("Level"));
    // Without a given default a missing number reads as 0; with one, as on the next line, the
    // default comes back.
    EXPECT_EQ(settings.GetInt("Level"), 0);
    EXPECT_EQ(settings.GetInt("EventLevel", 1), 1);
    EXPECT_EQ(settings.GetString("AppVersion", "0.0.0"), "0.0.0");
    settings.SetInt("Level", 12);
    // Both ends of the 32-bit range must come back unchanged; one step beyond either is treated as
    // damage in the test of damaged files.
    settings.SetInt("Min", INT32_MIN);
    settings.SetInt("Max", INT32_MAX);
    settings.SetString("AppVersion", "0.1.0");
    // The quotes and line breaks need escaping in JSON, in the key as well as in the value, and
    // the last two bytes are one UTF-8 character.
    settings.SetString("Odd \"key\"\n", "line\nbreak \xc3\xa9");
    settings.SetString("Gone", "x");
    settings.DeleteKey("Gone");
  }
  StoredSettings reloaded(file_);
  EXPECT_EQ(reloaded.GetInt("Level"), 12);
  EXPECT_EQ(reloaded.GetInt("Min"), INT32_MIN);
  EXPECT_EQ(reloaded.GetInt("Max"), INT32_MAX);
  EXPECT_EQ(reloaded.GetString("AppVersion"), "0.1.0");
  EXPECT_EQ(reloaded.GetString("Odd \"key\"\n"), "line\nbreak \xc3\xa9");
  EXPECT_FALSE(reloaded.HasKey("Gone"));
  // This covers both stores: a settings file that does not exist yet is an ordinary first start
  // and logs nothing.
  EXPECT_EQ(capture.lines().size(), 0u);

  // The documented layout.
  const Json document = ReadJsonFile(file_);
  EXPECT_EQ(document["ints"]["Level"], 12);
  EXPECT_EQ(document["strings"]["AppVersion"], "0.1.0");
}

TEST_F(StoredSettingsTest, AKeyHoldsOneKindAtATime) {
  StoredSettings settings(file_);
  settings.SetString("k", "text");
  // The key holds a text, so asking for a number gives the default, with no conversion.
  EXPECT_EQ(settings.GetInt("k", 7), 7);
  settings.SetInt("k", 3);
  EXPECT_EQ(settings.GetString("k", "none"), "none");
  StoredSettings reloaded(file_);
  // A file with the same key under both kinds counts as damaged and reads empty. So if SetInt left
  // the old text behind, this would give 0 instead of 3.
  EXPECT_EQ(reloaded.GetInt("k"), 3);
  EXPECT_FALSE(reloaded.HasKey("missing"));
}

TEST_F(StoredSettingsTest, WithoutAutoSaveOnlySaveWrites) {
  StoredSettings settings(file_, /*autoSave=*/false);
  settings.SetInt("Level", 4);
  EXPECT_FALSE(fs::exists(file_));
  ASSERT_TRUE(settings.Save());
  settings.SetInt("Level", 5);
  // The change to 5 is still only in memory; a second store reads the file and finds the 4 from
  // the last Save.
  EXPECT_EQ(StoredSettings(file_).GetInt("Level"), 4);
  settings.DeleteAll();
  // DeleteAll also waits for Save here; without this line the file would still hold Level 4.
  settings.Save();
  EXPECT_FALSE(StoredSettings(file_).HasKey("Level"));
}

TEST_F(StoredSettingsTest, DamagedFileWarnsOnceReadsEmptyAndIsKeptAsideBeforeTheFirstSave) {
  // The text is a std::string because one case contains zero bytes. It is built with an explicit
  // length of 10, since reading it as a C string would stop at the first zero.
  struct Case {
    std::string text;
    const char* fault;  // part of the warning
  };
  // The cases go from text that is not JSON, through a wrong top level, to single values of the
  // wrong type or range. "not json at all" fails at column 2 because n could still begin null, but
  // o cannot follow it. 2147483648 and -2147483649 each lie one step outside the 32-bit range. An
  // empty file is damage too, unlike a missing one.
  const Case cases[] = {
      {"", "unexpected end of input"},
      {"{\"ints\": {\"Level\": 3}, \"strings\": {\"AppVer", "settings.json:1:"},
      {"not json at all", "settings.json:1:2: syntax error"},
      {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "settings.json:1:1:"},
      {"[1, 2, 3]", "expected an object"},
      {"\"text\"", "expected an object"},
      {"{\"ints\": [1, 2]}", "ints: expected an object"},
      {"{\"ints\": {\"Level\": \"3\"}}", "ints.Level: expected an integer"},
      {"{\"ints\": {\"Level\": 2147483648}}", "ints.Level: expected an integer from"},
      {"{\"ints\": {\"Level\": -2147483649}}", "ints.Level: expected an integer from"},
      {"{\"ints\": {\"Level\": 1.5}}", "ints.Level: expected an integer"},
      {"{\"ints\": {\"Level\": 1e400}}", "number overflow"},
      {"{\"ints\": {\"Level\": 1e-400}}", "number underflow"},
      {"{\"strings\": {\"AppVersion\": 1}}", "strings.AppVersion: expected a text"},
      {"{\"strings\": 5}", "strings: expected an object"},
      {"{\"ints\": {\"A\": 1}, \"strings\": {\"A\": \"x\"}}", "strings.A: key is also among"},
      {"{\"ints\": {\"A\": 1, \"A\": 2}}", "duplicate key"},
      {"{\"ints\": {\"A\": [[[[[[[[[[1]]]]]]]]]]}}", "nesting deeper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string& raw = c.text;
    // Overwrites the good file that the previous case saved, so each case starts from new damage.
    WriteRaw(raw);
    LogCapture capture;
    StoredSettings settings(file_);
    // Stops the test here if no line was logged, because the next statement takes the first line.
    ASSERT_EQ(capture.lines().size(), 1u);
    const LogLine& line = capture.lines()[0];
    EXPECT_EQ(line.type, LogType::Warning);
    EXPECT_NE(line.message.find(file_.generic_string()), std::string::npos) << line.message;
    EXPECT_NE(line.message.find(c.fault), std::string::npos) << line.message;
    // The name of the copy is settled at load, before the copy exists, so that the warning can
    // already tell the user where the text will go.
    const fs::path copy = settings.damagedCopy();
    EXPECT_EQ(copy.parent_path(), folder_);
    EXPECT_TRUE(copy.filename().string().starts_with("settings.json.damaged-")) << copy;
    EXPECT_NE(line.message.find(copy.generic_string()), std::string::npos) << line.message;
    // Level and A appear in several of the texts, some with usable values. Neither may be read,
    // because a damaged file is dropped as a whole, not value by value.
    EXPECT_FALSE(settings.HasKey("Level"));
    EXPECT_FALSE(settings.HasKey("A"));
    EXPECT_EQ(settings.GetInt("Level", -1), -1);
    // Reading changed nothing on disk; the first change keeps the damaged text aside, then
    // writes the file.
    EXPECT_EQ(ReadWholeFile(file_), raw);
    // Earlier cases left copies in the same folder, so this also shows that the new name does not
    // collide with one of them.
    EXPECT_FALSE(fs::exists(copy));
    settings.SetInt("Level", 2);
    EXPECT_EQ(ReadWholeFile(copy), raw);
    EXPECT_EQ(StoredSettings(file_).GetInt("Level"), 2);
    // Making the copy, saving and loading the repaired file add no further line to the one
    // warning.
    EXPECT_EQ(capture.lines().size(), 1u);
  }
}

TEST_F(StoredSettingsTest, UnknownTopLevelMembersAreKeptOnSave) {
  // The store reads only ints and strings. The version and floats members stand for data it does
  // not know, and rewriting the file must carry them over.
  WriteRaw(R"({"version": 2, "ints": {"Level": 9}, "floats": {"x": 1.5}})");
  LogCapture capture;
  {
    StoredSettings settings(file_);
    EXPECT_EQ(settings.GetInt("Level"), 9);
    settings.SetInt("Level", 10);
  }
  EXPECT_EQ(capture.lines().size(), 0u);
  const Json document = ReadJsonFile(file_);
  EXPECT_EQ(document["ints"]["Level"], 10);
  EXPECT_EQ(document["version"], 2);
  EXPECT_EQ(document["floats"]["x"], 1.5);
}

// Each damage keeps its own copy; the newest three stay.
TEST_F(StoredSettingsTest, OnlyTheNewestDamagedCopiesAreKept) {
  LogCapture capture;
  for (int i = 0; i < 5; ++i) {
    // Each round damages the file again after the previous round's SetInt had replaced it with a
    // good one. Five rounds thus make five copies, of which those numbered 2, 3 and 4 remain.
    WriteRaw("damaged " + std::to_string(i));
    StoredSettings settings(file_);
    // The copy is made by the first change, not by the load, so without this line there would be
    // nothing to count.
    settings.SetInt("Level", i);
  }
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(folder_)) {
    if (entry.path().filename().string().starts_with("settings.json.damaged-"))
      kept.push_back(*ReadWholeFile(entry.path()));
  }
  // A directory listing has no fixed order, so the texts are sorted before they are compared.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"damaged 2", "damaged 3", "damaged 4"}));
  EXPECT_EQ(capture.Count(LogType::Warning), 5);
}

// A settings file that exists but cannot be read is not damaged: it is never replaced, and the
// run goes on with its settings in memory. (A folder in its place stands for a file without read
// permission, which root could read anyway.)
TEST_F(StoredSettingsTest, AnUnreadableFileIsReportedAndNeverReplaced) {
  // The subfolder makes it visible at the end that the folder was neither emptied nor replaced.
  fs::create_directories(file_ / "inside");
  LogCapture capture;
  StoredSettings settings(file_);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].type, LogType::Warning);
  EXPECT_TRUE(capture.Contains(LogType::Warning, "Cannot read settings file"));
  EXPECT_TRUE(capture.Contains(LogType::Warning, "not a regular file"));
  EXPECT_TRUE(capture.Contains(LogType::Warning, "kept in memory for this run"));
  settings.SetInt("Level", 4);
  EXPECT_EQ(settings.GetInt("Level"), 4);
  // The failed save and the change before it add no second line, as the count below shows; the
  // value stays marked as unsaved.
  EXPECT_FALSE(settings.Save());
  EXPECT_TRUE(settings.unsaved());
  EXPECT_TRUE(fs::is_directory(file_ / "inside")) << "left as it was";
  EXPECT_EQ(capture.lines().size(), 1u);
  // No copy is planned, because text that could not be read cannot be set aside.
  EXPECT_TRUE(settings.damagedCopy().empty());
}

TEST_F(StoredSettingsTest, UnwritableFolderWarnsOnceAndKeepsValues) {
  // A file where the folder should be blocks writing even for root.
  const fs::path blocked = folder_ / "blocker";
  std::ofstream(blocked) << "a file where the folder should be";
  LogCapture capture;
  StoredSettings settings(blocked / "settings.json");
  settings.SetInt("Level", 1);
  settings.SetInt("Level", 2);
  // The third attempt after two automatic saves, and still one warning in all. The value 2 stays
  // readable in memory throughout.
  EXPECT_FALSE(settings.Save());
  EXPECT_TRUE(settings.unsaved());
  EXPECT_EQ(settings.GetInt("Level"), 2);
  EXPECT_EQ(capture.Count(LogType::Warning), 1);
  // Saving again once the folder is there clears it.
  fs::remove(blocked);
  EXPECT_TRUE(settings.Save());
  EXPECT_FALSE(settings.unsaved());
  EXPECT_TRUE(capture.Contains(LogType::Warning, "[StoredSettings] Cannot save settings: "));
}

// A save interrupted by a stopped program leaves its temporary file; the next start removes it.
TEST_F(StoredSettingsTest, TemporaryFilesOfInterruptedSavesAreRemovedAtLoad) {
  // The child exits at once and is waited for, which gives the id of a process that has certainly
  // ended. Without the wait it would remain as a zombie and its id would still be in use. _exit
  // leaves without running the test program's exit handlers a second time.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const fs::path stale = folder_ / (".settings.json.tmp-" + std::to_string(child) + "-1");
  // The leftover holds 3 and the settings file 2, so the value read below tells which of them was
  // loaded.
  std::ofstream(stale) << R"({"ints": {"Level": 3}})";
  WriteRaw(R"({"ints": {"Level": 2}})");
  LogCapture capture;
  StoredSettings settings(file_);
  EXPECT_EQ(settings.GetInt("Level"), 2) << "the interrupted save never happened";
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(capture.Contains(LogType::Log, "Removed 1 temporary file(s)"));
}

}  // namespace
}  // namespace platform
