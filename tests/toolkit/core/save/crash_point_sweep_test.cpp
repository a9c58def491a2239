// Crash-point sweep: every save path (the stored settings and save files, also over a damaged
// file; save files in each resolve mode) runs over a file layer that, at its k-th operation,
// fails it, stops the program there, or cuts the power there (what was not made durable is
// lost), for every k. After reopening, the saved file
// holds its old text or its new one, never a mix, and nothing else changed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "platform/services/stored_settings.h"
#include "support/reliability_figure.h"
#include "toolkit/core/save/example_save_data.h"
#include "toolkit/core/save/save_settings.h"
#include "toolkit/core/save/save_test_support.h"
#include "toolkit/core/save/serialization_manager.h"

namespace {

namespace fs = std::filesystem;
using VantoraTools::Core::Save::ExampleSaveData;
using VantoraTools::Core::Save::SaveSettings;
using VantoraTools::Core::Save::SerializationManager;
using ResolveMode = SerializationManager::ExistingFileResolveMode;

// Thrown out of a file operation where the program stops: nothing after it runs.
struct Stopped {};

// The real file operations with a fault at the k-th call (counted from 1).
class FaultyFiles {
 public:
  enum class Fault { None, Fail, Stop, PowerCut };

  FaultyFiles(Fault fault, int at) : fault_(fault), at_(at) {
    ops.openForWrite = [this](const fs::path& path) {
      if (Hit()) return -1;
      const int fd = real_.openForWrite(path);
      if (fd >= 0) {
        open_[fd] = path;
        synced_[path] = 0;
        created_.insert(path);
      }
      return fd;
    };
    ops.write = [this](int fd, const char* data, std::size_t size) -> ssize_t {
      if (Hit()) return -1;
      return real_.write(fd, data, size);
    };
    ops.syncFile = [this](int fd) {
      if (Hit()) return false;
      if (!real_.syncFile(fd)) return false;
      std::error_code ec;
      synced_[open_[fd]] = fs::file_size(open_[fd], ec);
      return true;
    };
    ops.close = [this](int fd) {
      if (Hit()) {
        // A failed close still releases the descriptor.
        real_.close(fd);
        open_.erase(fd);
        return false;
      }
      open_.erase(fd);
      return real_.close(fd);
    };
    ops.rename = [this](const fs::path& from, const fs::path& to) {
      if (Hit()) return false;
      renames_.push_back({from, to, platform::ReadWholeFile(to)});
      if (!real_.rename(from, to)) {
        renames_.pop_back();
        return false;
      }
      if (auto it = synced_.find(from); it != synced_.end()) {
        synced_[to] = it->second;
        synced_.erase(it);
      }
      return true;
    };
    ops.syncFolder = [this](const fs::path& folder) {
      if (Hit()) return false;
      if (!real_.syncFolder(folder)) return false;
      // The folder's entries are on the disk now: its renames and new files stay.
      std::erase_if(renames_, [&](const Rename& r) { return r.to.parent_path() == folder; });
      std::erase_if(created_, [&](const fs::path& p) { return p.parent_path() == folder; });
      return true;
    };
    ops.remove = [this](const fs::path& path) {
      if (Hit()) return false;
      created_.erase(path);
      return real_.remove(path);
    };
  }

  platform::FileOps ops;
  int calls() const { return calls_; }

  // After a stop or a power cut: the descriptors the stopped program held are closed; after a
  // power cut the disk goes back to what had reached it: data written but not flushed is lost,
  // and renames and new files whose folder was not synced since are undone.
  void AfterTheStop() {
    for (auto& [fd, path] : open_) real_.close(fd);
    open_.clear();
    if (fault_ != Fault::PowerCut) return;
    for (auto& [path, size] : synced_) {
      std::error_code ec;
      if (fs::exists(path, ec)) fs::resize_file(path, size, ec);
    }
    for (auto it = renames_.rbegin(); it != renames_.rend(); ++it) {
      std::error_code ec;
      fs::rename(it->to, it->from, ec);
      if (it->oldTarget) {
        std::string error;
        platform::FileOps real = platform::FileOps::Real();
        platform::WriteFileAtomically(it->to, *it->oldTarget, real, &error);
      }
    }
    for (const fs::path& path : created_) {
      std::error_code ec;
      fs::remove(path, ec);
    }
  }

 private:
  struct Rename {
    fs::path from, to;
    std::optional<std::string> oldTarget;
  };

  // Counts a call; true when this call must fail. Throws where the program stops.
  bool Hit() {
    ++calls_;
    if (fault_ == Fault::None || calls_ != at_) return false;
    if (fault_ == Fault::Fail) {
      errno = EIO;
      return true;
    }
    throw Stopped{};
  }

  Fault fault_;
  int at_;
  int calls_ = 0;
  platform::FileOps real_ = platform::FileOps::Real();
  std::map<int, fs::path> open_;
  std::map<fs::path, std::uintmax_t> synced_;
  std::set<fs::path> created_;
  std::vector<Rename> renames_;
};

// Every regular file of `folder` (names starting with "." too) with its text.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file())
      files[entry.path().filename().string()] = *platform::ReadWholeFile(entry.path());
  return files;
}

// One save path: prepares the folder's old state, saves the new one through `ops`, and names the
// file the save writes.
struct SavePath {
  const char* name;
  std::function<void(const fs::path& folder)> prepare;
  std::function<void(const fs::path& folder)> save;
  std::string file;  // the file the save writes, in the folder
  // The old file is damaged: the save keeps its text aside first (a new file), and that text
  // must survive somewhere whatever happens.
  bool keepsDamagedAside = false;
};

ExampleSaveData Player(const std::string& name, int level) {
  ExampleSaveData data;
  data.playerName = name;
  data.level = level;
  data.unlockedItems = {"hat"};
  return data;
}

constexpr const char* kOldSettings =
    "{\"ints\": {\"EventLevel\": 4, \"Level\": 3}, \"strings\": {\"AppVersion\": \"0.1.0\"}}";

std::vector<SavePath> SavePaths() {
  const auto saveAs = [](ResolveMode mode) {
    return [mode](const fs::path& folder) {
      SerializationManager::SaveToJson(Player("New", 9), folder / "player.save", mode);
    };
  };
  const auto oldSave = [](const fs::path& folder) {
    ASSERT_TRUE(SerializationManager::SaveToJson(Player("Old", 2), folder / "player.save"));
  };
  return {
      {"stored settings",
       [](const fs::path& folder) { save_test::WriteText(folder / "settings.json", kOldSettings); },
       [](const fs::path& folder) {
         // Saved by hand: a stop must not unwind through a batch's destructor.
         platform::StoredSettings settings(folder / "settings.json", false);
         settings.SetInt("Level", 4);
         settings.SetInt("EventLevel", 5);
         settings.DeleteKey("AppVersion");
         settings.SetString("Name", "Ana");
         settings.Save();
       },
       "settings.json"},
      {"stored settings over a damaged file",
       [](const fs::path& folder) {
         save_test::WriteText(folder / "settings.json", "{\"ints\": {\"Level\": 3,");
       },
       [](const fs::path& folder) {
         platform::StoredSettings settings(folder / "settings.json", false);
         settings.SetInt("Level", 4);
         settings.Save();
       },
       "settings.json", true},
      {"save file, Replace", oldSave, saveAs(ResolveMode::Replace), "player.save"},
      {"save file, Replace over a damaged file",
       [](const fs::path& folder) {
         save_test::WriteText(folder / "player.save", "{\"playerName\": \"Old\", \"lev");
       },
       [](const fs::path& folder) {
         ExampleSaveData data = Player("New", 9);
         EXPECT_FALSE(SerializationManager::OverwriteFromJson(data, folder / "player.save"));
         SerializationManager::SaveToJson(data, folder / "player.save");
       },
       "player.save", true},
      {"save file, Increment", oldSave, saveAs(ResolveMode::Increment), "player_0001.save"},
      {"save file, Ignore (no file yet)", [](const fs::path&) {}, saveAs(ResolveMode::Ignore),
       "player.save"},
  };
}

class CrashPointSweepTest : public save_test::SaveFolderTest {};

TEST_F(CrashPointSweepTest, EverySavedFileIsItsOldTextOrItsNewOneAndNothingElseChanges) {
  using Fault = FaultyFiles::Fault;
  int swept = 0;
  for (const SavePath& path : SavePaths()) {
    // The folder before and after a save that nothing disturbs.
    const fs::path scratch = folder / "scratch";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    path.prepare(scratch);
    const std::map<std::string, std::string> before = Snapshot(scratch);
    FaultyFiles counting(Fault::None, 0);
    platform::SetDefaultFileOps(&counting.ops);
    SaveSettings::SetFileOps(&counting.ops);
    path.save(scratch);
    platform::SetDefaultFileOps(nullptr);
    SaveSettings::SetFileOps(nullptr);
    const std::map<std::string, std::string> after = Snapshot(scratch);
    ASSERT_NE(before, after) << path.name << ": the save changed nothing";
    ASSERT_GT(counting.calls(), 0) << path.name;

    for (const Fault fault : {Fault::Fail, Fault::Stop, Fault::PowerCut}) {
      for (int k = 1; k <= counting.calls(); ++k) {
        const std::string label = std::string(path.name) + ", " +
                                  (fault == Fault::Fail   ? "failing"
                                   : fault == Fault::Stop ? "stopping"
                                                          : "power cut") +
                                  " at operation " + std::to_string(k);
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        path.prepare(scratch);
        FaultyFiles faulty(fault, k);
        platform::SetDefaultFileOps(&faulty.ops);
        SaveSettings::SetFileOps(&faulty.ops);
        try {
          path.save(scratch);
        } catch (const Stopped&) {
          faulty.AfterTheStop();
        }
        platform::SetDefaultFileOps(nullptr);
        SaveSettings::SetFileOps(nullptr);
        ++swept;

        // Reopened: the saved file is whole (old or new), every other file as before, apart
        // from temporary files an interrupted save of this (still running) process left.
        std::map<std::string, std::string> now = Snapshot(scratch);
        std::erase_if(now,
                      [](const auto& f) { return f.first.find(".tmp-") != std::string::npos; });
        const auto oldText = before.find(path.file);
        const auto newText = after.find(path.file);
        const auto got = now.find(path.file);
        const bool isOld = oldText == before.end()
                               ? got == now.end()
                               : got != now.end() && got->second == oldText->second;
        const bool isNew = got != now.end() && got->second == newText->second;
        EXPECT_TRUE(isOld || isNew)
            << label << ": " << (got == now.end() ? "(no file)" : got->second);
        now.erase(path.file);
        std::map<std::string, std::string> others = before;
        others.erase(path.file);
        if (path.keepsDamagedAside) {
          // Besides the file: at most its damaged copy, which holds the damaged text whole.
          const bool damagedKept = isOld || std::any_of(now.begin(), now.end(), [&](const auto& f) {
                                     return f.first.find(".damaged-") != std::string::npos &&
                                            f.second == oldText->second;
                                   });
          EXPECT_TRUE(damagedKept) << label << ": the damaged text is lost";
          std::erase_if(
              now, [](const auto& f) { return f.first.find(".damaged-") != std::string::npos; });
        }
        EXPECT_EQ(now, others) << label;
        if (path.file == "settings.json" && !path.keepsDamagedAside && got != now.end()) {
          platform::LogCapture log;
          platform::StoredSettings reopened(scratch / "settings.json");
          EXPECT_EQ(log.Count(platform::LogType::Warning), 0) << label;
          EXPECT_TRUE((reopened.GetInt("Level") == 3 && reopened.GetInt("EventLevel") == 4) ||
                      (reopened.GetInt("Level") == 4 && reopened.GetInt("EventLevel") == 5))
              << label;
        }
      }
    }
  }
  test_support::ReportFigure("crash points swept: " + std::to_string(swept) +
                             " (6 save paths, failing, stopping and power cut at every file "
                             "operation), every file old or new");
}

}  // namespace
