// Atomic replacement: every OS step failed in turn leaves the old or the new file whole,
// no temporary file behind and nothing else in the folder touched.
#include "platform/base/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Real file operations that record each call and fail call number `failAt` (1-based;
// 0 never). Writes are cut to `chunk` bytes to exercise the short-write loop.
struct FaultyOps {
  int failAt = 0;
  // With 4, a text of 10 bytes takes three writes: 4, 4 and 2.
  std::size_t chunk = 4;
  // Counts calls of every kind together, so `failAt` picks one step of the whole sequence, not the
  // nth call of one operation.
  int calls = 0;
  std::vector<std::string> log;
  // Set before the open can fail, so the name is known even when no file was made.
  fs::path temporary;
  FileOps ops;

  // The operations hold `this`, so an object must stay where it was built: a copy's `ops` would
  // still count and log in the original.
  FaultyOps() {
    FileOps real = FileOps::Real();
    // Logs the name before deciding, so the failing step is in the log as well. `errno` is set as
    // a real failure would set it, which lets the tests look for its text in the error message.
    const auto fails = [this](const char* name) {
      log.push_back(name);
      if (++calls != failAt) return false;
      errno = EIO;
      return true;
    };
    ops.openForWrite = [=, this](const fs::path& p) {
      temporary = p;
      return fails("open") ? -1 : real.openForWrite(p);
    };
    ops.write = [=, this](int fd, const char* data, std::size_t size) -> ssize_t {
      return fails("write") ? -1 : real.write(fd, data, std::min(size, chunk));
    };
    ops.syncFile = [=](int fd) { return fails("syncFile") ? false : real.syncFile(fd); };
    ops.close = [=](int fd) {
      if (fails("close")) {
        real.close(fd);  // a failing close still releases the descriptor on POSIX
        return false;
      }
      return real.close(fd);
    };
    // A failing call skips the real one, so a failed rename leaves the target as it was.
    ops.rename = [=](const fs::path& a, const fs::path& b) {
      return fails("rename") ? false : real.rename(a, b);
    };
    ops.syncFolder = [=](const fs::path& d) {
      return fails("syncFolder") ? false : real.syncFolder(d);
    };
    ops.remove = [=](const fs::path& p) { return fails("remove") ? false : real.remove(p); };
  }
};

// The marker lets one comparison check both the contents and the absence of a file.
std::string Contents(const fs::path& path) {
  return ReadWholeFile(path).value_or("<missing>");
}

// A set, because directory order is unspecified. Hidden names are included, so a leftover
// temporary, whose name begins with a dot, shows up.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class AtomicFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart; the removal that follows
    // clears what an earlier process with the same id may have left.
    folder_ = fs::path(testing::TempDir()) / ("atomic_file_test_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(AtomicFileTest, StepsRunInOrderOnATemporaryFileBesideTheTarget) {
  const fs::path target = folder_ / "settings.json";
  FaultyOps faulty;
  std::string error = "untouched";
  ASSERT_TRUE(WriteFileAtomically(target, "0123456789", faulty.ops, &error));
  EXPECT_EQ(error, "untouched");
  // The order is what makes the replacement durable: the data is synced before the rename, so the
  // target's name never refers to unsynced contents, and the folder is synced last to keep the
  // rename itself.
  EXPECT_EQ(faulty.log, (std::vector<std::string>{"open", "write", "write", "write", "syncFile",
                                                  "close", "rename", "syncFolder"}));
  // A rename is atomic only within one file system, so the temporary must be in the target's
  // folder.
  EXPECT_EQ(faulty.temporary.parent_path(), folder_);
  const std::string prefix = ".settings.json.tmp-" + std::to_string(::getpid()) + "-";
  EXPECT_TRUE(faulty.temporary.filename().string().starts_with(prefix)) << faulty.temporary;
  EXPECT_EQ(Contents(target), "0123456789");
  EXPECT_EQ(Listing(folder_), (std::set<std::string>{"settings.json"}));

  // Each write uses a new temporary name.
  FaultyOps again;
  ASSERT_TRUE(WriteFileAtomically(target, "x", again.ops));
  EXPECT_NE(again.temporary, faulty.temporary);
}

TEST_F(AtomicFileTest, FailingAnyStepLeavesOldOrNewFileWholeAndNoTemporary) {
  const fs::path target = folder_ / "settings.json";
  const fs::path other = folder_ / "other.txt";
  const std::string oldText = "old contents that are longer than the new ones";
  const std::string newText = "new contents, 29 bytes long.";

  // A run without failures counts the calls and names them, so the loop below covers each step
  // without a fixed number here.
  FaultyOps dryRun;
  ASSERT_TRUE(WriteFileAtomically(folder_ / "dry.json", newText, dryRun.ops));
  fs::remove(folder_ / "dry.json");
  const int steps = dryRun.calls;
  // Open, syncFile, close, rename and syncFolder make five calls, so more than 8 means at least
  // four writes.
  ASSERT_GT(steps, 8);  // several short writes

  for (const bool oldExists : {true, false}) {
    for (int k = 1; k <= steps; ++k) {
      SCOPED_TRACE("old file " + std::string(oldExists ? "present" : "absent") + ", failing step " +
                   std::to_string(k) + " (" + dryRun.log[k - 1] + ")");
      // Each round starts afresh, since a round that fails at syncFolder leaves the new file in
      // place.
      fs::remove(target);
      if (oldExists) std::ofstream(target) << oldText;
      std::ofstream(other) << "bystander";
      const std::set<std::string> before = Listing(folder_);

      FaultyOps faulty;
      // Only call k fails. Any later clean-up call has a higher number and works, so a temporary
      // can still be removed.
      faulty.failAt = k;
      std::string error;
      // False does not mean the old file is still there: a syncFolder failure is reported too,
      // though the rename has been done.
      EXPECT_FALSE(WriteFileAtomically(target, newText, faulty.ops, &error));
      EXPECT_TRUE(error.starts_with(target.generic_string() + ": ")) << error;
      EXPECT_NE(error.find("Input/output error"), std::string::npos) << error;

      // syncFolder is the one step after the rename; a failure at any earlier step, the rename
      // included, must leave the old state.
      const bool renamed = dryRun.log[k - 1] == "syncFolder";
      const std::string expected = renamed ? newText : (oldExists ? oldText : "<missing>");
      EXPECT_EQ(Contents(target), expected);
      EXPECT_EQ(Contents(other), "bystander");
      // With no old file, a failing write must leave just other.txt, while a failing syncFolder
      // leaves settings.json beside it. A forgotten temporary would be an extra name and break the
      // match.
      std::set<std::string> after = before;
      after.insert("settings.json");
      if (!oldExists && !renamed) after.erase("settings.json");
      EXPECT_EQ(Listing(folder_), after);
    }
  }
}

TEST_F(AtomicFileTest, CreatesMissingFolderAndReplacesLargerFile) {
  const fs::path target = folder_ / "a" / "b" / "save.json";
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(target, std::string(10000, 'x'), &error)) << error;
  // The length is given because the text starts with a zero byte, which would otherwise end it at
  // once. Five bytes over 10000 also show that no tail of the old file remains.
  ASSERT_TRUE(WriteFileAtomically(target, std::string("\0bin\n", 5)));
  EXPECT_EQ(Contents(target), std::string("\0bin\n", 5));
  // Empty text is valid and leaves an empty file, which `Contents` tells apart from a missing one.
  EXPECT_TRUE(WriteFileAtomically(target, ""));
  EXPECT_EQ(Contents(target), "");
}

TEST_F(AtomicFileTest, RefusesWhenTheTargetCannotBeReplaced) {
  // The target is a non-empty folder: rename fails, the folder is untouched.
  const fs::path target = folder_ / "taken";
  fs::create_directories(target / "inside");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(target, "text", &error));
  EXPECT_NE(error.find("cannot replace the file"), std::string::npos) << error;
  // The temporary would have been beside the target, so this listing also shows that it was
  // removed after the failed rename.
  EXPECT_EQ(Listing(folder_), (std::set<std::string>{"taken"}));
  EXPECT_TRUE(fs::is_directory(target / "inside"));
}

// Temporary files of interrupted writes: only those of this naming for this target, and only
// when their writer is gone, are removed.
TEST_F(AtomicFileTest, StaleTemporariesOfGoneWritersAreRemoved) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // `_exit` skips the exit handlers and stream flushing that the child inherited from the test
  // process.
  if (child == 0) ::_exit(0);
  // Waiting also reaps the child; until then its id would still belong to a zombie and could pass
  // for a running process.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // now a process id nobody has
  const std::string dead = std::to_string(child);
  const std::string self = std::to_string(::getpid());
  const fs::path target = folder_ / "settings.json";
  const std::vector<std::string> names = {
      "settings.json",
      ".settings.json.tmp-" + dead + "-1",  // stale: removed
      ".settings.json.tmp-" + dead + "-2",  // stale: removed
      ".settings.json.tmp-" + self + "-7",  // this process may be writing it
      ".settings.json.tmp-1-3",             // a running process's
      ".other.json.tmp-" + dead + "-1",     // another file's
      ".settings.json.tmp-abc",             // not this naming
      ".settings.json.tmp-" + dead + "-",   // not this naming
  };
  for (const std::string& name : names) std::ofstream(folder_ / name) << "x";
  EXPECT_EQ(RemoveStaleTemporaries(target), 2);
  std::set<std::string> expected(names.begin(), names.end());
  // Relies on the order of `names`: entries 1 and 2 are the two stale files.
  expected.erase(names[1]);
  expected.erase(names[2]);
  EXPECT_EQ(Listing(folder_), expected);
  // A missing folder counts as nothing to remove, not as an error.
  EXPECT_EQ(RemoveStaleTemporaries(folder_ / "missing" / "settings.json"), 0);
}

TEST_F(AtomicFileTest, ReadWholeFileGivesNothingForMissingOrNonRegular) {
  EXPECT_FALSE(ReadWholeFile(folder_ / "missing").has_value());
  EXPECT_FALSE(ReadWholeFile(folder_).has_value());
  std::ofstream(folder_ / "empty");
  // Compared with an optional holding "", so an empty file must give an empty text and not
  // nothing.
  EXPECT_EQ(ReadWholeFile(folder_ / "empty"), std::optional<std::string>(""));
}

}  // namespace
}  // namespace platform
