// Input scripts: parsing, the errors that name file, line and what was expected, and replay
// through the engine on the game clock with the screen's size.
#include "platform/input/scripted_input_source.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"

namespace platform {
namespace {

using Kind = PointerEventKind;

// Checks input scripts from text to touches. The parsing tests compare the steps, or the exact
// message of the ContentError, that Parse and Load produce. The replay tests hand a parsed script
// to an Engine's input and call Step, which advances the clock, delivers the steps that have come
// due and turns them into touch phases. ParseError returns the message as a string, or a fixed
// text when nothing is thrown, so a case that wrongly parses fails with a readable difference.
std::string ParseError(const std::string& text) {
  try {
    ScriptedInputSource::Parse(text, "input.txt");
  } catch (const ContentError& e) {
    return e.what();
  }
  return "(no error)";
}

// The text mixes CRLF and LF endings, tabs, leading and trailing blanks, and a last line without a
// newline. Two steps share the time 0.1: equal times are allowed and keep their order in the file.
TEST(ScriptedInputSourceTest, ParsesStepsSkippingBlankAndCommentLines) {
  const auto script = ScriptedInputSource::Parse(
      "# tap, then a drag\r\n"
      "0 down 0.5 0.5\r\n"
      "\n"
      "  0.1\tup   0.5 0.5  \n"
      "0.1 down 0 1\n"
      "1.25 move 1 0.0\n"
      "2 up 1 0",
      "input.txt");
  const struct {
    double time;
    Kind kind;
    glm::vec2 at;
  } expected[] = {{0, Kind::Down, {0.5f, 0.5f}},
                  {0.1, Kind::Up, {0.5f, 0.5f}},
                  {0.1, Kind::Down, {0, 1}},
                  {1.25, Kind::Move, {1, 0}},
                  {2, Kind::Up, {1, 0}}};
  ASSERT_EQ(script->steps().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(script->steps()[i].time, expected[i].time) << i;
    EXPECT_EQ(script->steps()[i].kind, expected[i].kind) << i;
    EXPECT_EQ(script->steps()[i].at, expected[i].at) << i;
  }
  // A script without steps is finished from the start, before any frame has run.
  EXPECT_TRUE(ScriptedInputSource::Parse("", "empty.txt")->finished());
}

TEST(ScriptedInputSourceTest, FingersAreTrackedApart) {
  // Finger 1 goes down while finger 0 is down, and each lifts on its own; 0 when left out.
  const auto script = ScriptedInputSource::Parse(
      "0 down 0.2 0.5\n0 down 0.8 0.5 1\n0.1 move 0.9 0.5 1\n0.2 up 0.2 0.5 0\n0.3 up 0.9 0.5 1\n"
      "0.4 down 0.5 0.5 31\n",
      "pinch.txt");
  // One entry per step in file order. 31 is the highest id accepted, and the script may end with
  // that finger still down.
  const int fingers[] = {0, 1, 1, 0, 1, 31};
  ASSERT_EQ(script->steps().size(), std::size(fingers));
  for (size_t i = 0; i < std::size(fingers); ++i) EXPECT_EQ(script->steps()[i].finger, fingers[i]);
}

TEST(ScriptedInputSourceTest, ErrorsNameTheLineAndWhatWasExpected) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"0 down 0 0\n1 move 0 0\n2 press 0 0",
       "input.txt:3: expected down, move or up, got 'press'"},
      {"0", "input.txt:1: expected down, move or up, got end of line"},
      {"soon down 0 0", "input.txt:1: expected a time in seconds (0 or more), got 'soon'"},
      {"-1 down 0 0", "input.txt:1: expected a time in seconds (0 or more), got '-1'"},
      {"nan down 0 0", "input.txt:1: expected a time in seconds (0 or more), got 'nan'"},
      {"1e999 down 0 0", "input.txt:1: expected a time in seconds (0 or more), got '1e999'"},
      {"2 down 0 0\n\n1.5 up 0 0",
       "input.txt:3: expected a time of at least 2 (times must not go backwards), got '1.5'"},
      {"0 down 1.5 0", "input.txt:1: expected x between 0 and 1, got '1.5'"},
      {"0 down 0.5", "input.txt:1: expected y between 0 and 1, got end of line"},
      {"0 down 0.5 -0.1", "input.txt:1: expected y between 0 and 1, got '-0.1'"},
      {"0 down 0.5 half", "input.txt:1: expected y between 0 and 1, got 'half'"},
      {"0 down 0.5 0.5 # a note",
       "input.txt:1: expected a finger id from 0 to 31 or end of line after y, got '#'"},
      {"0 down 0.5 0.5 -1",
       "input.txt:1: expected a finger id from 0 to 31 or end of line after y, got '-1'"},
      {"0 down 0.5 0.5 32",
       "input.txt:1: expected a finger id from 0 to 31 or end of line after y, got '32'"},
      {"0 down 0.5 0.5 1.5",
       "input.txt:1: expected a finger id from 0 to 31 or end of line after y, got '1.5'"},
      {"0 down 0.5 0.5 1 2", "input.txt:1: expected end of line after the finger id, got '2'"},
      {"0 down 0 0\n0 down 0 0 1\n1 up 0 0 1\n1 move 0 0 1",
       "input.txt:4: expected down while finger 1 is up, got 'move'"},
      {"0 down 0 0 2\n1 down 0 0 2",
       "input.txt:2: expected move or up while finger 2 is down, got 'down'"},
      {"0 move 0 0", "input.txt:1: expected down while the finger is up, got 'move'"},
      {"0 down 0 0\n0 up 0 0\n0 up 0 0",
       "input.txt:3: expected down while the finger is up, got 'up'"},
      {"0 down 0 0\n1 down 0 0",
       "input.txt:2: expected move or up while the finger is down, got 'down'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseError(c.text), c.error) << c.text;
}

TEST(ScriptedInputSourceTest, LoadNamesTheFile) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("scripted_input_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path good = dir / "tap.txt", bad = dir / "bad.txt";
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it.
  std::ofstream(good) << "0 down 0.5 0.5\n0.1 up 0.5 0.5\n";
  std::ofstream(bad) << "0 down 0.5 0.5\n0.1 lift 0.5 0.5\n";
  EXPECT_EQ(ScriptedInputSource::Load(good)->steps().size(), 2u);
  // The explicit return type copies the text while the exception is alive; a deduced const char*
  // would point into a destroyed object.
  auto message = [](const std::filesystem::path& path) -> std::string {
    try {
      ScriptedInputSource::Load(path);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "(no error)";
  };
  EXPECT_EQ(message(bad), bad.string() + ":2: expected down, move or up, got 'lift'");
  EXPECT_EQ(message(dir / "missing.txt"),
            (dir / "missing.txt").string() + ": cannot read the file");
  // On Linux, opening a directory for reading can succeed and only the read fails, so this is a
  // different failure from a missing file.
  EXPECT_EQ(message(dir), dir.string() + ": cannot read the file");
  std::filesystem::remove_all(dir);
}

// Width and height differ so that a mix-up of the axes would show in the pixel positions.
class ScriptReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    engine.screen().width = 1000;
    engine.screen().height = 2000;
  }
  void TearDown() override { Log::SetEcho(true); }
  Engine engine;
};

// Script positions are fractions of the screen: 0.5 0.25 on 1000 by 2000 becomes 500,500. As a
// float, 0.02 is slightly below its decimal value, so five of them added in double fall just short
// of 0.1, yet the step must still arrive on the fifth frame.
TEST_F(ScriptReplayTest, StepsArriveOnTheFrameTheGameClockReachesThemInPixels) {
  engine.input().SetSource(ScriptedInputSource::Parse(
      "0.1 down 0.5 0.25\n0.2 move 0.75 0.25\n0.3 up 0.75 0.5\n", "drag.txt"));
  const Input& input = engine.input();
  // 0.02 s frames: the clock reads 0.1 on the fifth, however its sum rounds.
  for (int frame = 1; frame <= 4; ++frame) {
    engine.Step(0.02f);
    EXPECT_EQ(input.touchCount(), 0) << frame;
  }
  engine.Step(0.02f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(500, 500));
  EXPECT_TRUE(input.GetMouseButtonDown(0));

  // Half speed: the game clock gains 0.01 a frame, so the move at 0.2 waits ten frames.
  engine.clock().timeScale = 0.5f;
  for (int frame = 1; frame <= 9; ++frame) {
    engine.Step(0.02f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary) << frame;
  }
  // The tenth half-speed frame: 0.1 + 10 * 0.01 reaches 0.2.
  engine.Step(0.02f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(750, 500));
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(250, 0));

  // The screen size is read when a step is delivered.
  engine.clock().timeScale = 1;
  // The release at y 0.5 now lands on 500; with the old height it would be 1000.
  engine.screen().height = 1000;
  // Exactly five frames, from 0.2 to 0.3. One more would remove the ended touch before it is
  // checked.
  for (int frame = 0; frame < 5; ++frame) engine.Step(0.02f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(750, 500));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  auto* script = dynamic_cast<ScriptedInputSource*>(engine.input().source());
  ASSERT_NE(script, nullptr);
  EXPECT_TRUE(script->finished());
}

// Both steps are due on the first frame, at 0.02. The source delivers them together and Input
// holds the release back until the second frame.
TEST_F(ScriptReplayTest, ATapWithinOneFrameStillShowsBothPhases) {
  engine.input().SetSource(
      ScriptedInputSource::Parse("0.01 down 0.1 0.1\n0.015 up 0.1 0.1\n", "tap.txt"));
  engine.Step(0.02f);
  EXPECT_TRUE(engine.input().GetMouseButtonDown(0));
  engine.Step(0.02f);
  EXPECT_TRUE(engine.input().GetMouseButtonUp(0));
  engine.Step(0.02f);
  EXPECT_EQ(engine.input().touchCount(), 0);
}

// The first frame, at 0.02, delivers both presses. Finger 1 then moves from 0.75 to 0.8 of 1000
// pixels, a delta of 50. Finger 0's ended touch keeps index 0 for one frame, after which finger 1
// takes that index.
TEST_F(ScriptReplayTest, TwoFingersAreTwoTouches) {
  engine.input().SetSource(ScriptedInputSource::Parse(
      "0 down 0.25 0.5\n0 down 0.75 0.5 1\n0.04 move 0.8 0.5 1\n0.06 up 0.25 0.5\n", "two.txt"));
  const Input& input = engine.input();
  engine.Step(0.02f);
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).position, glm::vec2(750, 1000));
  engine.Step(0.02f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(1).deltaPosition, glm::vec2(50, 0));
  engine.Step(0.02f);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
  engine.Step(0.02f);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 1);
}

TEST_F(ScriptReplayTest, UnscaledTimingWhenAskedFor) {
  auto script = ScriptedInputSource::Parse("0.1 down 0.5 0.5\n", "tap.txt");
  // Has to be set before the move below, which leaves script null.
  script->useGameClock = false;
  engine.input().SetSource(std::move(script));
  engine.clock().timeScale = 0;  // paused: the game clock stands still
  // Five frames bring unscaled time to 0.1, when the press is due; on the stopped game clock it
  // would not arrive.
  for (int frame = 0; frame < 5; ++frame) engine.Step(0.02f);
  EXPECT_EQ(engine.input().touchCount(), 1);
}

}  // namespace
}  // namespace platform
