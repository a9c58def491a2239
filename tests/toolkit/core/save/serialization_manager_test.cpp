/*
 * Checks SerializationManager against real files: the exact JSON it writes, what a load does to an
 * object that already holds values, how a taken file name is resolved, and what is left on disk
 * after damaged files and failing writes. The base fixture makes a folder per test and empties it
 * once, so loops over case tables that need a clean start rebuild the folder themselves. Log
 * levels and messages are checked through a LogCapture as part of the behaviour. Tests that inject
 * faults install a FailingFileOps in SaveSettings for one save and take it out again before they
 * look at the folder.
 */
#include "toolkit/core/save/serialization_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/log.h"
#include "toolkit/core/save/example_save_data.h"
#include "toolkit/core/save/save_test_support.h"
#include "toolkit/core/save/scriptable_save_data.h"

namespace {

using platform::LogCapture;
using platform::LogType;
using VantoraTools::Core::Save::ExampleSaveData;
using VantoraTools::Core::Save::FileConfiguration;
using VantoraTools::Core::Save::SaveSettings;
using VantoraTools::Core::Save::ScriptableSaveData;
using VantoraTools::Core::Save::SerializationManager;
using Mode = SerializationManager::ExistingFileResolveMode;

// Adds one sample object and its exact file text to the scratch folder fixture. The two must
// change together, since tests save the object and compare the whole file with the text.
class SerializationManagerTest : public save_test::SaveFolderTest {
 protected:
  // Also serves as the already filled object in load tests: after a refused or partial load, the
  // fields the file did not supply must still read "Ana", 12 and the two items.
  static ExampleSaveData Sample() {
    ExampleSaveData data;
    data.playerName = "Ana";
    data.level = 12;
    // 0.1f has no exact binary form (it is about 0.100000001), so the expected "0.1" also fixes
    // that floats are written in a short form and not with all their digits.
    data.bestScore = 0.1f;
    data.unlockedItems = {"hat", "cape"};
    return data;
  }
  // Compared with the file byte for byte, so there are no spaces after colons or commas and no
  // newline at the end.
  static constexpr const char* kSampleJson =
      R"({"playerName":"Ana","level":12,"bestScore":0.1,"unlockedItems":["hat","cape"]})";
};

// ----- The JSON form -----

TEST_F(SerializationManagerTest, WritesOneCompactLineInDeclarationOrder) {
  const auto path = folder / "example.save";
  ASSERT_TRUE(SerializationManager::SaveToJson(Sample(), path));
  EXPECT_EQ(save_test::ReadText(path), kSampleJson);

  // Saved to the same path without naming a mode, so this also shows that the default is to
  // replace the file. Nothing of the first text may remain.
  ScriptableSaveData scriptable;
  scriptable.lastSaveDate = "2024-05-01";
  scriptable.score = 12.5f;
  ASSERT_TRUE(SerializationManager::SaveToJson(scriptable, path));
  // The two literals join into one string. The nested configuration is written as an object ahead
  // of the other fields, and its directory mode as a number, not a name.
  EXPECT_EQ(save_test::ReadText(path),
            R"({"saveConfig":{"directoryMode":0,"directory":"","fileName":"mySave",)"
            R"("fileExtension":"save"},"lastSaveDate":"2024-05-01","score":12.5})");
}

TEST_F(SerializationManagerTest, RoundTripKeepsEveryValue) {
  const auto path = folder / "example.save";
  ExampleSaveData original = Sample();
  // Quotes and a backslash must be escaped or the file would not parse again; the "ë" is a
  // character outside ASCII that has to come back unchanged.
  original.playerName = "Zoë \"the\" \\ best";
  // The nearest float is 123456.7890625. Written with six significant digits it would come back as
  // 123457 and fail the exact comparison below.
  original.bestScore = 123456.789f;
  ASSERT_TRUE(SerializationManager::SaveToJson(original, path));
  auto loaded = SerializationManager::LoadFromJson<ExampleSaveData>(path);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->playerName, original.playerName);
  EXPECT_EQ(loaded->level, original.level);
  EXPECT_EQ(loaded->bestScore, original.bestScore);
  EXPECT_EQ(loaded->unlockedItems, original.unlockedItems);
}

// JSON has no NaN or infinity; they must neither make an unreadable file nor come back as 0.
TEST_F(SerializationManagerTest, NonFiniteScoresReadBack) {
  const auto path = folder / "example.save";
  for (float score :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()}) {
    ExampleSaveData data;
    data.bestScore = score;
    ASSERT_TRUE(SerializationManager::SaveToJson(data, path));
    ExampleSaveData loaded;
    ASSERT_TRUE(SerializationManager::OverwriteFromJson(loaded, path)) << score;
    // NaN is not equal to itself, so an equality check would fail even when it was read back
    // correctly.
    if (std::isnan(score)) {
      EXPECT_TRUE(std::isnan(loaded.bestScore));
    } else {
      EXPECT_EQ(loaded.bestScore, score);
    }
  }
}

TEST_F(SerializationManagerTest, OverwriteKeepsFieldsTheFileDoesNotHave) {
  const auto path = folder / "example.save";
  // One known key and one unknown key: the unknown one must be ignored, not make the load fail,
  // and the fields that are absent here must keep the values of Sample().
  save_test::WriteText(path, R"({"level":3,"somethingNew":true})");
  ExampleSaveData data = Sample();
  ASSERT_TRUE(SerializationManager::OverwriteFromJson(data, path));
  EXPECT_EQ(data.level, 3);
  EXPECT_EQ(data.playerName, "Ana");
  EXPECT_EQ(data.unlockedItems, (std::vector<std::string>{"hat", "cape"}));
}

// ----- Name conflicts -----

TEST_F(SerializationManagerTest, ResolveExistingFileByMode) {
  const auto taken = folder / "mySave.save";
  const auto free = folder / "other.save";
  save_test::WriteText(taken, "{}");
  struct Case {
    Mode mode;
    std::filesystem::path path;
    bool resolved;
    std::filesystem::path expected;
  };
  // A refused path is still handed back through the result, as the Ignore row with a taken name
  // shows. The last row casts 7, which is none of the modes used here, and expects a refusal even
  // though the name is free.
  const Case cases[] = {
      {Mode::Replace, taken, true, taken},
      {Mode::Replace, free, true, free},
      {Mode::Ignore, taken, false, taken},
      {Mode::Ignore, free, true, free},
      {Mode::Increment, taken, true, folder / "mySave_0001.save"},
      {Mode::Increment, free, true, free},
      {static_cast<Mode>(7), free, false, free},
  };
  for (const auto& c : cases) {
    // Starts empty for each row, so a result that was not written cannot pass by holding the path
    // of the row before.
    std::filesystem::path result;
    EXPECT_EQ(SerializationManager::ResolveExistingFile(c.mode, c.path, result), c.resolved)
        << static_cast<int>(c.mode) << " " << c.path;
    EXPECT_EQ(result, c.expected) << static_cast<int>(c.mode) << " " << c.path;
  }
}

TEST_F(SerializationManagerTest, IncrementCountsOn) {
  struct Case {
    std::vector<std::string> existing;
    std::string asked;
    std::string expected;
  };
  // The first free number after the asked name is taken: with mySave.save and mySave_0001.save
  // present, asking for mySave.save gives 0002. slot_0041 is read as number 41 and goes on to
  // 0042, while the two digits of a_12 do not count as a number, so _0001 is appended to the whole
  // name.
  const Case cases[] = {
      {{"mySave.save", "mySave_0001.save"}, "mySave.save", "mySave_0002.save"},
      {{"mySave.save", "mySave_0001.save", "mySave_0002.save"}, "mySave.save", "mySave_0003.save"},
      // Counting starts from a name that already has a number.
      {{"slot_0041.save"}, "slot_0041.save", "slot_0042.save"},
      // An underscore not followed by four digits is part of the name.
      {{"my_save.save"}, "my_save.save", "my_save_0001.save"},
      {{"a_12.save"}, "a_12.save", "a_12_0001.save"},
  };
  for (const auto& c : cases) {
    // Files of the previous row would shift the numbers. WriteText creates the folder again.
    std::filesystem::remove_all(folder);
    for (const auto& name : c.existing) save_test::WriteText(folder / name, "{}");
    std::filesystem::path result;
    EXPECT_TRUE(
        SerializationManager::ResolveExistingFile(Mode::Increment, folder / c.asked, result));
    EXPECT_EQ(result, folder / c.expected) << c.asked;
  }
}

// A folder whose name ends in "_" and digits must not be taken for the file's number.
TEST_F(SerializationManagerTest, IncrementStaysInTheFolder) {
  const auto dated = folder / "saves_2024";
  save_test::WriteText(dated / "mySave.save", "{}");
  std::filesystem::path result;
  ASSERT_TRUE(
      SerializationManager::ResolveExistingFile(Mode::Increment, dated / "mySave.save", result));
  EXPECT_EQ(result, dated / "mySave_0001.save");
}

TEST_F(SerializationManagerTest, IncrementGivesUpRatherThanOverwrite) {
  save_test::WriteText(folder / "mySave.save", "{}");
  // Takes the plain name and the numbers 0001 to 1000, which is as far as the search goes.
  for (int i = 1; i <= 1000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "mySave_%04d.save", i);
    save_test::WriteText(folder / name, "{}");
  }
  LogCapture log;
  std::filesystem::path result;
  EXPECT_FALSE(
      SerializationManager::ResolveExistingFile(Mode::Increment, folder / "mySave.save", result));
  // Giving up is logged as an ordinary line, not as an error.
  EXPECT_TRUE(log.Contains(LogType::Log, "count OUT, more than 1000 file with same user name"));

  // With one free name left at the very end, it is found.
  std::filesystem::remove(folder / "mySave_1000.save");
  EXPECT_TRUE(
      SerializationManager::ResolveExistingFile(Mode::Increment, folder / "mySave.save", result));
  EXPECT_EQ(result, folder / "mySave_1000.save");
}

TEST_F(SerializationManagerTest, SaveMeetsAnExistingFileInEachMode) {
  const auto path = folder / "mySave.save";
  const std::string old = R"({"level":1})";
  struct Case {
    Mode mode;
    bool saved;
    std::string newFile;  // where the new text lands; empty when nowhere
  };
  const Case cases[] = {
      {Mode::Replace, true, "mySave.save"},
      {Mode::Increment, true, "mySave_0001.save"},
      {Mode::Ignore, false, ""},
  };
  for (const auto& c : cases) {
    // Without this, the mySave_0001.save from the Increment row would still be there for the
    // Ignore row, which expects a single entry.
    std::filesystem::remove_all(folder);
    save_test::WriteText(path, old);
    LogCapture log;
    EXPECT_EQ(SerializationManager::SaveToJson(Sample(), path, c.mode), c.saved);
    if (c.newFile.empty()) {
      EXPECT_EQ(save_test::Entries(folder), std::set<std::string>{"mySave.save"});
      EXPECT_EQ(save_test::ReadText(path), old);
      EXPECT_TRUE(log.Contains(
          LogType::Error,
          "[Save] Error, can not solve conflict with file path name " + path.string()));
    } else {
      EXPECT_EQ(save_test::ReadText(folder / c.newFile), kSampleJson);
      // Under Replace the old path is the one just written, so the old text can be checked only
      // where the save went to another name.
      if (c.newFile != "mySave.save") {
        EXPECT_EQ(save_test::ReadText(path), old);
      }
      EXPECT_EQ(log.Count(LogType::Error), 0);
    }
  }
}

// Two saves in Increment mode next to an existing mySave.save and mySave_0001.save.
TEST_F(SerializationManagerTest, IncrementRunMeetsAnExistingFirstIteration) {
  const auto path = folder / "mySave.save";
  save_test::WriteText(path, "{}");
  save_test::WriteText(folder / "mySave_0001.save", R"({"level":5})");
  // The first save finds 0001 taken and writes 0002; the second, given the same path, finds that
  // one too and writes 0003. The existing 0001 keeps its own text.
  ASSERT_TRUE(SerializationManager::SaveToJson(Sample(), path, Mode::Increment));
  ASSERT_TRUE(SerializationManager::SaveToJson(Sample(), path, Mode::Increment));
  EXPECT_EQ(save_test::Entries(folder),
            (std::set<std::string>{"mySave.save", "mySave_0001.save", "mySave_0002.save",
                                   "mySave_0003.save"}));
  EXPECT_EQ(save_test::ReadText(folder / "mySave_0001.save"), R"({"level":5})");
  EXPECT_EQ(save_test::ReadText(folder / "mySave_0002.save"), kSampleJson);
}

TEST_F(SerializationManagerTest, SaveCreatesMissingFolders) {
  const auto path = folder / "a" / "b" / "mySave.save";
  ASSERT_TRUE(SerializationManager::SaveToJson(Sample(), path));
  EXPECT_EQ(save_test::ReadText(path), kSampleJson);
}

// ----- Loading missing and damaged files -----

TEST_F(SerializationManagerTest, MissingFileWarnings) {
  const auto path = folder / "absent.save";
  LogCapture log;
  EXPECT_EQ(SerializationManager::LoadFromJson<ExampleSaveData>(path), nullptr);
  EXPECT_TRUE(
      log.Contains(LogType::Warning, "[Save] Error, can not load from path " + path.string()));
  // Drops the lines of the first load, so that the count below covers the overwrite alone.
  log.Clear();
  ExampleSaveData data = Sample();
  EXPECT_FALSE(SerializationManager::OverwriteFromJson(data, path));
  // A missing file gives exactly one line, and it is a warning: on a first run having no save is
  // normal, unlike a file that cannot be read.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].type, LogType::Warning);
  EXPECT_EQ(log.lines()[0].message,
            "[Save] Error, can not load from path " + path.string() + ", file does not exist");
  EXPECT_EQ(data.level, 12);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A file text that a load must refuse, with a label for the failure messages. The text is a
// std::string because one case starts with a zero byte, where a plain C string would end.
struct DamagedCase {
  const char* what;
  std::string text;
};

const DamagedCase kDamagedFiles[] = {
    {"empty", ""},
    {"truncated", std::string(R"({"playerName":"Ana","level":12,"bestSc)")},
    {"truncated after a value", R"({"playerName":"Ana","level":12)"},
    {"not JSON", "level=12\nname=Ana\n"},
    {"binary", std::string("\x00\x01\xff\xfe", 4)},
    {"an array instead of an object", R"([1,2,3])"},
    {"a number for a text", R"({"playerName":7})"},
    {"a fraction for an integer", R"({"level":2.5})"},
    {"an integer out of range", R"({"level":99999999999})"},
    {"a list of numbers for texts", R"({"unlockedItems":[1,2]})"},
    {"an object for a list", R"({"unlockedItems":{"a":"b"}})"},
    {"a text for a float", R"({"bestScore":"high"})"},
    {"a repeated key", R"({"level":1,"level":2})"},
};

TEST_F(SerializationManagerTest, DamagedFilesAreReportedAndLeftAlone) {
  const auto path = folder / "example.save";
  for (const auto& c : kDamagedFiles) {
    save_test::WriteText(path, c.text);
    LogCapture log;
    ExampleSaveData data = Sample();
    EXPECT_FALSE(SerializationManager::OverwriteFromJson(data, path)) << c.what;
    EXPECT_TRUE(log.Contains(LogType::Error, "[Save] Error, fail to load file at " + path.string()))
        << c.what;
    // Not one field taken from a file that failed part-way.
    EXPECT_EQ(data.playerName, "Ana") << c.what;
    // In the repeated key case the file gives level 1 before the fault shows, so a 12 here means
    // that the value read first did not reach the object.
    EXPECT_EQ(data.level, 12) << c.what;
    EXPECT_EQ(data.unlockedItems, (std::vector<std::string>{"hat", "cape"})) << c.what;
    EXPECT_EQ(SerializationManager::LoadFromJson<ExampleSaveData>(path), nullptr) << c.what;
    // Two failed loads have run by now, and neither may repair, rename or empty the file.
    EXPECT_EQ(save_test::ReadText(path), c.text) << c.what;
  }
}

// A damaged file a load found is copied aside by the save that would write over it, and only
// while it is still there as the load found it; a save that cannot keep it does not write.
TEST_F(SerializationManagerTest, ADamagedFileIsKeptAsideBeforeASaveWritesOverIt) {
  const auto path = folder / "example.save";
  const std::string damaged = R"({"playerName":"Ana","lev)";
  // One thing that can happen to the damaged file between the failed load and the save, and
  // whether the save should then still make a copy.
  struct Case {
    const char* what;
    std::function<void()> between;  // after the failed load, before the save
    bool copied;
  };
  // The second row writes the file directly, without the save layer knowing, so the save has to
  // look at the disk and not just remember the failed load. The last row goes through a successful
  // load of the same path. In the rows that expect no copy, the damaged text is already gone when
  // the save begins.
  const std::vector<Case> cases = {
      {"nothing in between", [] {}, true},
      {"replaced by another writer", [&] { save_test::WriteText(path, kSampleJson); }, false},
      {"removed", [&] { std::filesystem::remove(path); }, false},
      {"deleted through the save layer", [&] { SerializationManager::DeleteFile(path); }, false},
      {"loaded well since",
       [&] {
         save_test::WriteText(path, kSampleJson);
         ExampleSaveData other;
         // A failing ASSERT returns from this lambda only; the rest of the row would still run.
         ASSERT_TRUE(SerializationManager::OverwriteFromJson(other, path));
       },
       false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    save_test::WriteText(path, damaged);
    LogCapture log;
    EXPECT_EQ(SerializationManager::LoadFromJson<ExampleSaveData>(path), nullptr) << c.what;
    // Asked before the save runs, so the name must already be settled by then: the log line of the
    // load announces it, and the copy is looked for under it afterwards.
    const auto copy = SerializationManager::DamagedCopy(path);
    ASSERT_EQ(copy.parent_path(), folder) << c.what;
    EXPECT_TRUE(copy.filename().string().starts_with("example.save.damaged-")) << c.what;
    EXPECT_TRUE(log.Contains(LogType::Error, "(the damaged file is kept as " + copy.string() +
                                                 " before a save writes over it)"))
        << c.what;
    c.between();
    ASSERT_TRUE(SerializationManager::SaveToJson(Sample(), path)) << c.what;
    EXPECT_EQ(save_test::ReadText(path), kSampleJson) << c.what;
    EXPECT_EQ(std::filesystem::exists(copy), c.copied) << c.what;
    if (c.copied) {
      EXPECT_EQ(save_test::ReadText(copy), damaged) << c.what;
    }
    // The save and its copy, or the save alone; a leftover temporary file would make the count too
    // high.
    EXPECT_EQ(save_test::Entries(folder).size(), c.copied ? 2u : 1u) << c.what;
  }

  // The copy cannot be written: the damaged file stays, and a later save tries again.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  save_test::WriteText(path, damaged);
  EXPECT_EQ(SerializationManager::LoadFromJson<ExampleSaveData>(path), nullptr);
  // Fails the very first file operation. The copy is made before the save file is touched, so the
  // fault lands on the copy, which the log line checked below confirms.
  save_test::FailingFileOps failing(1);
  SaveSettings::SetFileOps(&failing.ops);
  LogCapture log;
  EXPECT_FALSE(SerializationManager::SaveToJson(Sample(), path));
  SaveSettings::SetFileOps(nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "could not be kept aside as"));
  EXPECT_EQ(save_test::ReadText(path), damaged);
  // No load runs in between: the failed attempt must not have made the save layer forget the
  // damage, or this save would write without a copy and leave one entry.
  ASSERT_TRUE(SerializationManager::SaveToJson(Sample(), path));
  EXPECT_EQ(save_test::Entries(folder).size(), 2u);
}

// A save interrupted by a stopped program leaves its temporary file; loading the save removes it.
TEST_F(SerializationManagerTest, TemporaryFilesOfInterruptedSavesAreRemovedAtLoad) {
  // A real child process supplies a process id that did exist. It leaves through _exit, so it runs
  // none of the test program's exit handlers and does not flush its buffered output a second time.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  // Until it is waited for, an ended child still holds its process id and would look like a living
  // writer.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // a writer that is gone
  const auto path = folder / "example.save";
  // The name carries the id of the process that wrote it, which is how a leftover can be told from
  // a file that a running program is still writing.
  const auto stale = folder / (".example.save.tmp-" + std::to_string(child) + "-1");
  save_test::WriteText(path, kSampleJson);
  save_test::WriteText(stale, R"({"level":99})");
  ExampleSaveData data;
  EXPECT_TRUE(SerializationManager::OverwriteFromJson(data, path));
  EXPECT_EQ(data.level, 12) << "the interrupted save never happened";
  EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(SerializationManagerTest, AFolderInPlaceOfTheFileIsAFailedLoad) {
  const auto path = folder / "example.save";
  // Makes a folder under the save file's own name. The path exists, so this must be reported as a
  // failed load and not with the warning for a missing file.
  std::filesystem::create_directories(path);
  LogCapture log;
  ExampleSaveData data;
  EXPECT_FALSE(SerializationManager::OverwriteFromJson(data, path));
  EXPECT_TRUE(log.Contains(LogType::Error, "[Save] Error, fail to load file at " + path.string()));
}

// ----- Interrupted writes -----

// Fails the k-th file operation of a save, for every k until a save goes through untouched.
// Each time the save file is either the old text or the new one, whole, and the neighbouring
// save is as it was.
TEST_F(SerializationManagerTest, InterruptedSaveLeavesOldOrNewFileWhole) {
  const auto path = folder / "mySave.save";
  const auto neighbour = folder / "other.save";
  const std::string oldText = R"({"playerName":"Old","level":1,"bestScore":0,"unlockedItems":[]})";
  const std::string neighbourText = R"({"level":77})";
  bool completed = false;
  // The limit of 100 only stops the loop if no save ever gets through; the check after the loop
  // then fails.
  for (int k = 1; !completed && k < 100; ++k) {
    // Written again each round, because the round before may have left the new text in place.
    save_test::WriteText(path, oldText);
    save_test::WriteText(neighbour, neighbourText);
    save_test::FailingFileOps failing(k);
    SaveSettings::SetFileOps(&failing.ops);
    LogCapture log;
    const bool saved = SerializationManager::SaveToJson(Sample(), path);
    SaveSettings::SetFileOps(nullptr);
    // True when the save ended before reaching its k-th operation, so nothing was made to fail. If
    // a save took 6 operations, rounds 1 to 6 would each fail one, and round 7 would count 6 calls
    // and end the loop.
    completed = failing.calls < k;

    const std::string text = save_test::ReadText(path);
    EXPECT_TRUE(text == oldText || text == kSampleJson) << "failing call " << k << ": " << text;
    // Checked in this direction only: a save that reports failure may still have put the new text
    // in place, for example if the fault comes after the rename.
    if (saved) {
      EXPECT_EQ(text, kSampleJson) << "failing call " << k;
    }
    if (!saved) {
      EXPECT_TRUE(log.Contains(LogType::Error, "[Save] Error, can not write file"))
          << "failing call " << k;
    }
    EXPECT_EQ(save_test::ReadText(neighbour), neighbourText) << "failing call " << k;
    // The temporary file of a failed save must be gone as well, since the program is still running
    // and can clean up after itself.
    EXPECT_EQ(save_test::Entries(folder), (std::set<std::string>{"mySave.save", "other.save"}))
        << "failing call " << k;
    ExampleSaveData loaded;
    EXPECT_TRUE(SerializationManager::OverwriteFromJson(loaded, path)) << "failing call " << k;
  }
  EXPECT_TRUE(completed);
}

}  // namespace
