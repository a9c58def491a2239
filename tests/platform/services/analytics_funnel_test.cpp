// The level funnel read back from analytics files: tallies per level, players who reach a level,
// medians, damaged lines and the folder walk.
#include "platform/services/analytics_funnel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/analytics_sink.h"
#include "support/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Builds event lines with AnalyticsEventLine and turns them into a FunnelReport, either by feeding
// a FunnelBuilder directly or by writing files that ReadFunnel walks. With the builder,
// BeginPlayer opens a player, AddLine takes that player's lines and Finish yields the report, so
// the order of calls decides which player an event belongs to. AddLine answers false for a damaged
// line and the report counts it as skipped, while ReadFunnel returns an empty optional and fills
// an error text when there is nothing to read.
std::string Progression(ProgressionStatus status, const std::string& level) {
  AnalyticsEvent event;
  event.kind = AnalyticsEvent::Kind::Progression;
  event.status = status;
  event.names = {level};
  return AnalyticsEventLine(event, "2026-01-01T00:00:00.000Z");
}

// A level time is an ordinary design event: the level follows the "Time:" prefix in the name and
// the seconds travel as the value.
std::string Time(const std::string& level, float seconds) {
  AnalyticsEvent event;
  event.kind = AnalyticsEvent::Kind::Design;
  event.name = "Time:" + level;
  event.value = seconds;
  return AnalyticsEventLine(event, "2026-01-01T00:00:00.000Z");
}

// One finished attempt as the game sends it: start, end, time.
std::vector<std::string> Attempt(const std::string& level, bool won, float seconds) {
  // A lost attempt carries a time too, so failures weigh in the median as much as wins do.
  return {Progression(ProgressionStatus::Start, level),
          Progression(won ? ProgressionStatus::Complete : ProgressionStatus::Fail, level),
          Time(level, seconds)};
}

// The result points into the report's own vector, so it is valid just while that report lives
// unchanged. Null means the level has no row, which is why callers assert before they dereference
// it.
const FunnelLevel* Row(const FunnelReport& report, const std::string& name) {
  for (const FunnelLevel& level : report.levels)
    if (level.name == name) return &level;
  return nullptr;
}

void Feed(FunnelBuilder& builder, const std::vector<std::string>& lines) {
  // A failed ASSERT leaves this helper but not the test that called it, so that test goes on with
  // fewer lines fed.
  for (const std::string& line : lines) ASSERT_TRUE(builder.AddLine(line)) << line;
}

TEST(AnalyticsFunnelTest, CountsAttemptsAndThePlayersWhoReachEachLevel) {
  FunnelBuilder builder;
  // Player 0 wins level 0, fails level 1 twice, then wins it.
  builder.BeginPlayer();
  Feed(builder, Attempt("Level_0000", true, 20.0f));
  Feed(builder, Attempt("Level_0001", false, 8.0f));
  Feed(builder, Attempt("Level_0001", false, 9.5f));
  Feed(builder, Attempt("Level_0001", true, 30.0f));
  // Player 1 fails level 0 and stops there.
  builder.BeginPlayer();
  Feed(builder, Attempt("Level_0000", false, 12.0f));
  // Player 2 starts level 0 and quits mid-level (no end, no time).
  builder.BeginPlayer();
  // A start alone raises the starts and players of level 0, but not its completions, failures or
  // times.
  Feed(builder, {Progression(ProgressionStatus::Start, "Level_0000")});

  FunnelReport report = builder.Finish();
  EXPECT_EQ(report.players, 3);
  // Players 0 and 1 make five attempts of three events between them, and player 2 adds a single
  // start: 16 in all.
  EXPECT_EQ(report.events, 3 * 5 + 1);
  EXPECT_EQ(report.skippedLines, 0);
  ASSERT_EQ(report.levels.size(), 2u);

  const FunnelLevel* first = Row(report, "Level_0000");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->starts, 3);
  EXPECT_EQ(first->completions, 1);
  EXPECT_EQ(first->failures, 1);
  EXPECT_EQ(first->players, 3);
  ASSERT_TRUE(first->medianSeconds);
  EXPECT_DOUBLE_EQ(*first->medianSeconds, 16.0);  // mean of the middle two of 12 and 20

  const FunnelLevel* second = Row(report, "Level_0001");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->starts, 3);
  EXPECT_EQ(second->completions, 1);
  EXPECT_EQ(second->failures, 2);
  EXPECT_EQ(second->players, 1);  // three starts, one player
  ASSERT_TRUE(second->medianSeconds);
  // The times are 8, 9.5 and 30; with an odd count the middle one is the median.
  EXPECT_DOUBLE_EQ(*second->medianSeconds, 9.5);
}

TEST(AnalyticsFunnelTest, RowsFollowTheLevelNumbersAndALevelWithoutTimesHasNoMedian) {
  FunnelBuilder builder;
  builder.BeginPlayer();
  // The levels go in out of order, and plain text sorting would put Level_10 before Level_2. Zero
  // padding must not matter either, as Level_0001 counts as 1.
  for (const char* level : {"Level_10", "Level_2", "Level_0001"})
    Feed(builder, {Progression(ProgressionStatus::Start, level)});
  FunnelReport report = builder.Finish();
  ASSERT_EQ(report.levels.size(), 3u);
  EXPECT_EQ(report.levels[0].name, "Level_0001");
  EXPECT_EQ(report.levels[1].name, "Level_2");
  EXPECT_EQ(report.levels[2].name, "Level_10");
  EXPECT_FALSE(report.levels[0].medianSeconds);
}

TEST(AnalyticsFunnelTest, ReadsAnyWellFormedEventAndSkipsDamagedLines) {
  struct Case {
    // The event flag is the answer expected from AddLine. It is true for a blank line as well,
    // although that holds no event.
    const char* line;
    bool event;
  };
  const Case cases[] = {
      // Fields in another order, extra fields of every kind, spaces.
      {R"( { "time":"x", "extra":{"a":[1,{"b":null}],"c":true}, "names":["Level_0003","Part_1"],)"
       R"( "status":"Start", "kind":"progression" } )",
       true},
      // Escapes in a name decode before the name is counted.
      {R"({"kind":"progression","status":"Start","names":["Level_\u00300\"03"]})", true},
      {R"({"kind":"design","name":"AppLaunch","value":3})", true},
      {R"({"kind":"design","name":"Time:Level_0003","value":1.25e1})", true},
      {R"({"kind":"ad","action":"Show"})", true},
      {"", true},  // blank: ignored, not damaged
      // Damaged: cut short, not an object, trailing text, no kind, bad escape, raw control
      // character, a bare word, a number that is not JSON.
      {R"({"kind":"progression","status":"Sta)", false},
      {R"(["kind","design"])", false},
      {R"({"kind":"design","name":"A"} x)", false},
      {R"({"name":"Time:Level_0003","value":4})", false},
      {R"({"kind":"design","name":"bad \q escape"})", false},
      {"{\"kind\":\"design\",\"name\":\"tab\there\"}", false},
      {R"({"kind":design})", false},
      {R"({"kind":"design","value":.5})", false},
      {R"({"kind":"design","name":"\ud800"})", false},
  };
  // All cases share one builder, so a damaged line must leave no trace in the rows that the good
  // lines produce.
  FunnelBuilder builder;
  builder.BeginPlayer();
  int damaged = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(builder.AddLine(c.line), c.event) << c.line;
    if (!c.event) ++damaged;
  }
  FunnelReport report = builder.Finish();
  EXPECT_EQ(report.skippedLines, damaged);
  const FunnelLevel* level = Row(report, "Level_0003");
  ASSERT_NE(level, nullptr);
  // The first case is the one start that counts here; the cut-short progression line adds nothing.
  EXPECT_EQ(level->starts, 1);
  ASSERT_TRUE(level->medianSeconds);
  // 1.25e1 is 12.5. Had the line without a kind been taken as well, its value of 4 would pull the
  // median down to 8.25.
  EXPECT_DOUBLE_EQ(*level->medianSeconds, 12.5);
  const FunnelLevel* escaped = Row(report, "Level_00\"03");
  ASSERT_NE(escaped, nullptr);
  EXPECT_EQ(escaped->starts, 1);
}

TEST(AnalyticsFunnelTest, DeepNestingIsDamageNotAStackOverflow) {
  // The brackets balance and the kind is present, so depth is what gets this line refused. A
  // recursive parser without a limit would use stack for each of the 100000 levels.
  std::string line = R"({"kind":"design","extra":)" + std::string(100000, '[') +
                     std::string(100000, ']') + "}";
  FunnelBuilder builder;
  builder.BeginPlayer();
  EXPECT_FALSE(builder.AddLine(line));
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file);
  for (const std::string& line : lines) out << line << '\n';
}

TEST(AnalyticsFunnelTest, AFolderOfFoldersIsManyPlayersAndDamagedLinesAreNamed) {
  fs::path root = test_support::ScratchFolder("funnel");
  WriteLines(root / "alice" / "analytics.jsonl", Attempt("Level_0000", true, 10.0f));
  WriteLines(root / "bob" / "analytics.jsonl",
             {Progression(ProgressionStatus::Start, "Level_0000"), "{\"kind\":\"progr"});
  // A player's own subfolders (autoplay runs) are not another player.
  WriteLines(root / "bob" / "autoplay" / "analytics.jsonl", Attempt("Level_0005", true, 1.0f));
  // Carol sits one folder deeper: group has no analytics file of its own, so the walk has to go on
  // below it.
  WriteLines(root / "group" / "carol" / "analytics.jsonl", Attempt("Level_0000", false, 4.0f));
  // A folder without a file must not count as a player.
  fs::create_directories(root / "empty");

  EXPECT_EQ(FunnelPlayerFiles(root).size(), 3u);
  // The capture has to exist before the read, because the warning is logged while the files are
  // parsed.
  LogCapture capture;
  std::string error;
  std::optional<FunnelReport> report = ReadFunnel(root, error);
  ASSERT_TRUE(report) << error;
  EXPECT_EQ(report->players, 3);
  // Bob's second line is cut short, yet his first one still counts him as a player of level 0.
  EXPECT_EQ(report->skippedLines, 1);
  EXPECT_EQ(capture.Count(LogType::Warning), 1);
  EXPECT_TRUE(capture.Contains(LogType::Warning,
                               (root / "bob" / "analytics.jsonl").string() + ":2: "));
  const FunnelLevel* level = Row(*report, "Level_0000");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->players, 3);
  // This level occurs just in Bob's autoplay folder, so a row for it would mean that folder had
  // been read.
  EXPECT_EQ(Row(*report, "Level_0005"), nullptr);

  // One player's own folder reads as one player.
  report = ReadFunnel(root / "alice", error);
  ASSERT_TRUE(report) << error;
  EXPECT_EQ(report->players, 1);
}

TEST(AnalyticsFunnelTest, AMissingOrEmptyFolderIsAnError) {
  fs::path root = test_support::ScratchFolder("funnel");
  std::string error;
  EXPECT_FALSE(ReadFunnel(root / "missing", error));
  EXPECT_NE(error.find("no data folder"), std::string::npos) << error;
  // The root exists this time but holds no files, which has to give a different message from a
  // path that is not there.
  EXPECT_FALSE(ReadFunnel(root, error));
  EXPECT_NE(error.find("no analytics.jsonl"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform
