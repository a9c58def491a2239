// Corrupted files: a real settings file and a real save file cut at every byte, with every
// single bit flipped, filled with zeros and given invalid UTF-8. None of them crashes (the
// sanitizer build runs this too); a damaged settings file gives one warning, reads as empty and
// is kept aside before the first save over it; a damaged save file is a failed load that leaves
// the file and the object it was read into as they were, and is kept aside whole before the
// next save writes over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/damaged_copy.h"
#include "platform/base/log.h"
#include "platform/services/stored_settings.h"
#include "support/reliability_figure.h"
#include "toolkit/core/save/example_save_data.h"
#include "toolkit/core/save/save_test_support.h"
#include "toolkit/core/save/serialization_manager.h"

namespace {

namespace fs = std::filesystem;
using platform::LogCapture;
using platform::LogType;
using VantoraTools::Core::Save::ExampleSaveData;
using VantoraTools::Core::Save::SerializationManager;

// Every damaged form of `text` the sweep tries, with a name for messages.
std::vector<std::pair<std::string, std::string>> Damaged(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> forms;
  for (size_t cut = 0; cut < text.size(); ++cut)
    forms.push_back({"cut at byte " + std::to_string(cut), text.substr(0, cut)});
  for (size_t byte = 0; byte < text.size(); ++byte)
    for (int bit = 0; bit < 8; ++bit) {
      std::string flipped = text;
      flipped[byte] = static_cast<char>(flipped[byte] ^ (1 << bit));
      forms.push_back(
          {"bit " + std::to_string(bit) + " of byte " + std::to_string(byte) + " flipped",
           flipped});
    }
  forms.push_back({"all zeros", std::string(text.size(), '\0')});
  forms.push_back({"second half zeros", text.substr(0, text.size() / 2) +
                                            std::string(text.size() - text.size() / 2, '\0')});
  // Invalid UTF-8 inside the first text: a lone continuation byte, a cut sequence, an overlong
  // '/', an encoded surrogate, a byte that is never UTF-8.
  const size_t quote = text.find(": \"") + 3;
  for (const char* bad : {"\x80", "\xC3(", "\xC0\xAF", "\xED\xA0\x80", "\xFF"})
    forms.push_back({"invalid UTF-8 " + std::to_string(std::string(bad).size()) + " bytes",
                     text.substr(0, quote) + bad + text.substr(quote)});
  return forms;
}

class CorruptedFilesTest : public save_test::SaveFolderTest {};

TEST_F(CorruptedFilesTest, DamagedSettingsWarnOnceReadEmptyAndAreKeptAsideBeforeTheFirstSave) {
  // The settings a player's first won level leaves, as the store writes them.
  const fs::path file = folder / "settings.json";
  {
    platform::StoredSettings settings(file);
    auto batch = settings.BeginBatch();
    settings.SetInt("AppInstalledEventFired", 1);
    settings.SetInt("EventLevel", 2);
    settings.SetInt("FirstLaunch", 0);
    settings.SetInt("Level", 1);
    settings.SetInt("SessionCount", 1);
    settings.SetString("AppVersion", "0.1.0");
  }
  const std::string real = save_test::ReadText(file);
  ASSERT_NE(real.find("\"AppVersion\""), std::string::npos) << real;

  int tried = 0;
  int damaged = 0;
  for (const auto& [name, text] : Damaged(real)) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    save_test::WriteText(file, text);
    ++tried;
    LogCapture log;
    platform::StoredSettings settings(file);
    const int warnings = log.Count(LogType::Warning);
    ASSERT_LE(warnings, 1) << name;
    EXPECT_EQ(log.Count(LogType::Error), 0) << name;
    if (warnings == 0) {
      // Still a settings file (a digit or a letter of a name changed): it saves back as it reads.
      EXPECT_TRUE(settings.damagedCopy().empty()) << name;
      continue;
    }
    ++damaged;
    EXPECT_FALSE(settings.HasKey("Level")) << name << ": a damaged file reads as empty";
    ASSERT_FALSE(settings.damagedCopy().empty()) << name;
    EXPECT_EQ(save_test::ReadText(file), text) << name << ": reading changed the file";
    settings.SetInt("Level", 7);
    EXPECT_FALSE(settings.unsaved()) << name;
    EXPECT_EQ(save_test::ReadText(settings.damagedCopy()), text) << name << ": copy not whole";
    LogCapture again;
    platform::StoredSettings reopened(file);
    EXPECT_EQ(again.Count(LogType::Warning), 0) << name;
    EXPECT_EQ(reopened.GetInt("Level"), 7) << name;
  }
  test_support::ReportFigure("corrupted settings files tried: " + std::to_string(tried) + " (" +
                             std::to_string(damaged) +
                             " damaged: one warning each, kept aside whole), no crash");
}

TEST_F(CorruptedFilesTest, ADamagedSaveFileIsAFailedLoadThatChangesNothingAndIsKeptAside) {
  const fs::path file = folder / "player.save";
  ExampleSaveData saved;
  saved.playerName = "Ana";
  saved.level = 12;
  saved.bestScore = 0.5f;
  saved.unlockedItems = {"hat", "cape"};
  ASSERT_TRUE(SerializationManager::SaveToJson(saved, file));
  const std::string real = save_test::ReadText(file);

  int tried = 0;
  int refused = 0;
  for (const auto& [name, text] : Damaged(real)) {
    save_test::WriteText(file, text);
    ++tried;
    LogCapture log;
    ExampleSaveData into;
    into.playerName = "Before";
    into.level = 3;
    const bool loaded = SerializationManager::OverwriteFromJson(into, file);
    const auto fresh = SerializationManager::LoadFromJson<ExampleSaveData>(file);
    EXPECT_EQ(loaded, fresh != nullptr) << name;
    EXPECT_EQ(save_test::ReadText(file), text) << name << ": loading changed the file";
    if (loaded) continue;
    ++refused;
    EXPECT_TRUE(log.Contains(LogType::Error, "[Save] Error, fail to load file at")) << name;
    EXPECT_EQ(into.playerName, "Before") << name << ": a failed load half-overwrote the object";
    EXPECT_EQ(into.level, 3) << name;
    // The report says where the damaged text goes; the next save puts it there first.
    const fs::path copy = SerializationManager::DamagedCopy(file);
    ASSERT_FALSE(copy.empty()) << name;
    EXPECT_TRUE(log.Contains(LogType::Error, copy.string())) << name;
    EXPECT_FALSE(fs::exists(copy)) << name << ": kept aside before any save";
    ASSERT_TRUE(SerializationManager::SaveToJson(into, file)) << name;
    EXPECT_EQ(save_test::ReadText(copy), text) << name << ": copy not whole";
    EXPECT_TRUE(SerializationManager::DamagedCopy(file).empty()) << name;
    ExampleSaveData back;
    ASSERT_TRUE(SerializationManager::OverwriteFromJson(back, file)) << name;
    EXPECT_EQ(back.playerName, "Before") << name;
  }
  // Only the newest copies stay beside the file.
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    copies += entry.path().filename().string().starts_with("player.save.damaged-") ? 1 : 0;
  EXPECT_EQ(copies, std::min(refused, platform::kDamagedCopiesKept));
  test_support::ReportFigure("corrupted save files tried: " + std::to_string(tried) + " (" +
                             std::to_string(refused) +
                             " refused as failed loads, file and object unchanged, kept aside "
                             "whole before the next save), no crash");
}

}  // namespace
