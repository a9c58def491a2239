/*
 * Turns a text script into a time-ordered list of finger steps and replays it as pointer events.
 * Load reads a file and hands its text to Parse, which checks one line at a time, throws at the
 * first bad one and so returns a source only for a script that passed whole. Poll walks the list
 * with the cursor next_, which only moves forward, and delivers each step once. That walk stops at
 * the first step not yet due, so it depends on the non-decreasing times that Parse enforces; steps
 * given straight to the constructor are not checked.
 */
#include "platform/input/scripted_input_source.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/json_io.h"
#include "platform/display/screen.h"

namespace platform {

namespace {

// Holds '\r' because Load reads in binary and Parse splits at '\n' only: the '\r' of a Windows
// line ending must not stick to the last word.
constexpr std::string_view kSpaces = " \t\r\f\v";

// Splits a line into words separated by spaces or tabs.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (true) {
    at = line.find_first_not_of(kSpaces, at);
    if (at == std::string_view::npos) break;
    // The last word may have no separator after it; the npos found then is cut back to the line's
    // length.
    const size_t end = std::min(line.find_first_of(kSpaces, at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The whole word must be consumed, so "1.5x" fails; from_chars also accepts "inf" and "nan", which
// isfinite turns away.
bool ParseNumber(std::string_view word, double& value) {
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

std::string Got(const std::vector<std::string_view>& words, size_t index) {
  if (index >= words.size()) return "got end of line";
  return "got '" + std::string(words[index]) + "'";
}

bool ParseFinger(std::string_view word, int& value) {
  const char* end = word.data() + word.size();
  const auto result = std::from_chars(word.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && value >= 0 &&
         value <= ScriptedInputSource::kMaxFinger;
}

// "the finger" for finger 0, so that one-finger scripts read as before; "finger N" otherwise.
std::string FingerName(int finger) {
  return finger == 0 ? "the finger" : "finger " + std::to_string(finger);
}

std::string FormatNumber(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::Parse(std::string_view text,
                                                                std::string_view sourceName) {
  std::vector<Step> steps;
  std::set<int> fingersDown;
  int lineNumber = 0;
  size_t start = 0;
  // With equality allowed, the empty rest after a final '\n' runs as one more blank line, and
  // empty text gives a source without steps.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;

    const std::vector<std::string_view> words = Words(line);
    // The line number has already advanced, so skipped lines count in error messages. A '#' starts
    // a comment only at the front of the first word; after the coordinates it would be read as a
    // finger id and refused.
    if (words.empty() || words[0][0] == '#') continue;
    auto fail = [&](const std::string& what) {
      throw ContentError(std::string(sourceName) + ":" + std::to_string(lineNumber) + ": " + what);
    };

    Step step;
    if (!ParseNumber(words[0], step.time) || step.time < 0)
      fail("expected a time in seconds (0 or more), " + Got(words, 0));
    if (!steps.empty() && step.time < steps.back().time)
      fail("expected a time of at least " + FormatNumber(steps.back().time) +
           " (times must not go backwards), " + Got(words, 0));

    const std::string_view kind = words.size() > 1 ? words[1] : std::string_view();
    if (kind == "down")
      step.kind = PointerEventKind::Down;
    else if (kind == "move")
      step.kind = PointerEventKind::Move;
    else if (kind == "up")
      step.kind = PointerEventKind::Up;
    else
      fail("expected down, move or up, " + Got(words, 1));

    const char* const axes[] = {"x", "y"};
    for (int i = 0; i < 2; ++i) {
      double v = 0;
      if (words.size() <= static_cast<size_t>(2 + i) || !ParseNumber(words[2 + i], v) || v < 0 ||
          v > 1)
        fail(std::string("expected ") + axes[i] + " between 0 and 1, " + Got(words, 2 + i));
      step.at[i] = static_cast<float>(v);
    }
    if (words.size() > 4 && !ParseFinger(words[4], step.finger))
      fail("expected a finger id from 0 to " + std::to_string(kMaxFinger) +
           " or end of line after y, " + Got(words, 4));
    if (words.size() > 5) fail("expected end of line after the finger id, " + Got(words, 5));

    const bool down = fingersDown.count(step.finger) > 0;
    if (step.kind == PointerEventKind::Down && down)
      fail("expected move or up while " + FingerName(step.finger) + " is down, " + Got(words, 1));
    if (step.kind != PointerEventKind::Down && !down)
      fail("expected down while " + FingerName(step.finger) + " is up, " + Got(words, 1));
    if (step.kind == PointerEventKind::Up)
      fingersDown.erase(step.finger);
    else
      fingersDown.insert(step.finger);
    steps.push_back(step);
  }
  return std::make_unique<ScriptedInputSource>(std::move(steps));
}

std::unique_ptr<ScriptedInputSource> ScriptedInputSource::Load(const std::filesystem::path& path) {
  std::error_code error;
  std::ifstream file;
  if (!std::filesystem::is_directory(path, error)) file.open(path, std::ios::binary);
  std::ostringstream text;
  // An empty file sets failbit on `text`, not on `file`, so it passes the test below and parses to
  // no steps.
  if (file) text << file.rdbuf();
  if (!file.is_open() || file.bad()) throw ContentError(path.string() + ": cannot read the file");
  return Parse(text.str(), path.string());
}

void ScriptedInputSource::Poll(const PollContext& at, std::vector<PointerEvent>& out) {
  const bool gameClock = useGameClock && at.clock;
  // Example for the slack added below: 0.7f widens to about 0.69999999, just under a step written
  // as 0.7; `due` becomes about 0.7000017 and the step is delivered.
  const double t = gameClock ? static_cast<double>(at.clock->time()) : at.now;
  // The clock reads in single precision: a step written as 0.1 is due when the clock reads 0.1f,
  // whichever way the rounding went.
  const double due = t + 1e-6 + std::fabs(t) * 1e-6;
  const Screen screen = at.screen ? *at.screen : Screen();
  const float width = static_cast<float>(screen.width);
  const float height = static_cast<float>(screen.height);
  // A late poll delivers several steps at once, each stamped with its scripted time instead of the
  // poll's. On a screen 800 wide, x 0.25 becomes pixel 200.
  while (next_ < steps_.size() && steps_[next_].time <= due) {
    const Step& s = steps_[next_++];
    out.push_back({s.time, s.kind, s.finger, {s.at.x * width, s.at.y * height}});
  }
}

}  // namespace platform
