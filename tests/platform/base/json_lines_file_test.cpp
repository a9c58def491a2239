// The JSON-lines file: what is on disk is checked before the first new line; a damaged file is
// set aside whole (a numbered name when one is set aside already) and a new file started.
#include "platform/base/json_lines_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/base/atomic_file.h"
#include "platform/base/log.h"
#include "support/scratch_folder.h"

namespace {

struct Case {
  const char* what;
  const char* before;  // the file's text before the run; null: no file
  const char* fault;   // the warning's reason; null: the file is kept and appended to
};

TEST(JsonLinesFile, ADamagedFileIsSetAsideAndANewOneStarted) {
  const Case cases[] = {
      {"no file", nullptr, nullptr},
      {"empty", "", nullptr},
      {"whole lines", "{\"a\":1}\n[2]\n", nullptr},
      {"last line cut short", "{\"a\":1}\n{\"b\":", "line 2 is cut short"},
      {"broken line in the middle", "{\"a\":1}\n{oops\n{\"c\":3}\n", "line 2 is not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto folder = test_support::ScratchFolder("jsonl");
    const auto file = folder / "events.jsonl";
    if (c.before) std::ofstream(file) << c.before;
    platform::LogCapture log;
    platform::JsonLinesFile lines(file);
    std::string error;
    ASSERT_TRUE(lines.Append("{\"new\":1}", error)) << error;
    ASSERT_TRUE(lines.Append("{\"new\":2}", error)) << error;
    const std::string added = "{\"new\":1}\n{\"new\":2}\n";
    if (!c.fault) {
      EXPECT_EQ(*platform::ReadWholeFile(file), std::string(c.before ? c.before : "") + added);
      EXPECT_EQ(log.Count(platform::LogType::Warning), 0);
      EXPECT_TRUE(lines.setAside().empty());
    } else {
      EXPECT_EQ(*platform::ReadWholeFile(file), added);
      EXPECT_EQ(lines.setAside(), folder / "events.jsonl.damaged");
      EXPECT_EQ(*platform::ReadWholeFile(folder / "events.jsonl.damaged"), c.before)
          << "nothing of the damaged file is lost";
      ASSERT_EQ(log.Count(platform::LogType::Warning), 1);
      EXPECT_TRUE(log.Contains(platform::LogType::Warning, c.fault));
      EXPECT_TRUE(log.Contains(platform::LogType::Warning, "events.jsonl.damaged"));
    }
    std::filesystem::remove_all(folder);
  }
}

TEST(JsonLinesFile, ASecondDamagedFileGetsTheNextFreeName) {
  const auto folder = test_support::ScratchFolder("jsonl");
  const auto file = folder / "events.jsonl";
  std::ofstream(folder / "events.jsonl.damaged") << "first";
  std::ofstream(file) << "{\"cut\":";
  platform::LogCapture log;
  platform::JsonLinesFile lines(file);
  std::string error;
  ASSERT_TRUE(lines.Append("{}", error));
  EXPECT_EQ(*platform::ReadWholeFile(folder / "events.jsonl.damaged"), "first");
  EXPECT_EQ(*platform::ReadWholeFile(folder / "events.jsonl.damaged-2"), "{\"cut\":");
  EXPECT_EQ(platform::JsonLinesFault(*platform::ReadWholeFile(file)), "");
  std::filesystem::remove_all(folder);
}

}  // namespace
