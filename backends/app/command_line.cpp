/*
 * Turns the program's arguments into one Options value, or into nullopt and a message about the
 * first problem found. One left-to-right pass fills the fields, and numbers must use up their
 * whole text, so trailing characters are an error. Checks on combinations run after that pass, so
 * the order in which options are given does not decide whether they fit together. An option with a
 * value that is given twice keeps the later value. Defaults such as -1 and empty paths double as
 * the sign that an option was not given.
 */
#include "backends/app/command_line.h"

#include <charconv>
#include <cmath>

namespace app {

namespace {
// Empty text fails, as does a leading space or plus sign, a minus sign for an unsigned Int, or a
// number outside Int's range. "12x" parses up to the x, so `end` falls short of the text's end and
// the result is false, yet `out` already holds 12. Callers must not use `out` after a failure.
template <class Int>
bool ParseInt(const std::string& text, Int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// "L,T,R,B": four pixel counts, each a finite number >= 0.
bool ParseInsets(const std::string& text, std::array<float, 4>& out) {
  // For "10,44,0,34" the commas are found at 2, 5 and 7, so `start` goes 0, 3, 6, 8 and the parts
  // are "10", "44", "0" and "34". On failure `out` may be partly filled.
  size_t start = 0;
  for (size_t i = 0; i < 4; ++i) {
    const size_t comma = text.find(',', start);
    // The first three parts must end at a comma and the fourth must not. "1,2,3" therefore fails
    // at i = 2, and "1,2,3,4,5" fails at i = 3.
    if ((i < 3) != (comma != std::string::npos)) return false;
    const std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
    // strtof on an empty part would stop at its start, which is also its end, and pass the check
    // below as 0. Without this test "1,,3,4" would be accepted.
    if (part.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(part.c_str(), &end);
    // A number too large for a float comes back as infinity, and strtof also reads "nan" and
    // "inf", so isfinite is needed besides the sign check.
    if (end != part.c_str() + part.size() || !std::isfinite(v) || v < 0) return false;
    out[i] = v;
    // After the fourth part `comma` is npos and this wraps round to 0, which does no harm because
    // the loop ends there.
    start = comma + 1;
  }
  return true;
}
}  // namespace

// main prints this to stderr below an error and exits with 2, or to stdout for help and exits with
// 0. The option names and limits are written out again in ParseCommandLine, so a change to one
// needs the same change in the other.
const char* Usage() {
  return "usage: throng [--headless] [--scene NAME] [--frames N] [--frame-time SECONDS]\n"
         "              [--input FILE] [--data-dir DIR] [--assets DIR]\n"
         "              [--autoplay[=MODE]] [--levels A-B] [--screenshot FILE.png]\n"
         "              [--tester] [--ads debug] [--safe-area L,T,R,B]\n"
         "              [--seed N] [--state-hash FILE] [--help]\n"
         "       throng --headless --report [--levels A-B] [--out DIR]\n"
         "       throng --funnel [--data-dir DIR] [--out DIR]\n"
         "  --headless        run without a window, with a fixed frame time\n"
         "  --scene NAME      scene to load first (default: the game's main scene)\n"
         "  --frames N        stop after N frames (default: when the scene quits)\n"
         "  --frame-time S    seconds per headless frame, 0.001 to 1 (default 1/60)\n"
         "  --input FILE      scripted input: '<seconds> down|move|up <x> <y> [finger]' per\n"
         "                    line, x and y as fractions of the screen, origin lower-left,\n"
         "                    finger 0 to 31 (0 when left out)\n"
         "  --data-dir DIR    folder for settings, saves and analytics\n"
         "                    (default: $XDG_DATA_HOME/throng or ~/.local/share/throng)\n"
         "  --assets DIR      folder of the shipped content (default: the built-in one)\n"
         "  --autoplay[=MODE] headless: the built-in player plays the game through its\n"
         "                    input and prints one line per level; MODE best (default)\n"
         "                    takes the better gate and the weakest block, worst the\n"
         "                    opposite\n"
         "  --levels A-B      with --autoplay or --report: play level indices A to B\n"
         "                    (default: every authored level once)\n"
         "  --report          headless: the built-in player plays the levels in best and\n"
         "                    worst mode; writes level-report.html and level-report.json\n"
         "  --funnel          reads the analytics files of --data-dir (one player) or of\n"
         "                    the folders under it (many) and prints per level starts,\n"
         "                    completions, failures, reach and median time; writes\n"
         "                    funnel.html\n"
         "  --out DIR         folder --report and --funnel write to (default: the current\n"
         "                    one)\n"
         "  --screenshot F    headless: write what the camera sees after the last frame\n"
         "  --tester          tester build: the testers' panels (the integration checker\n"
         "                    opens with a triple tap in the top-right corner)\n"
         "  --ads debug       attach the debug advert backend (default: no backend)\n"
         "  --safe-area L,T,R,B  pixels at the left, top, right and bottom edges kept clear\n"
         "                    of the game's screens, as a phone's notch would be\n"
         "                    (default: none)\n"
         "  --seed N          seed every source of randomness with N (0 to 4294967295), so\n"
         "                    that the same input plays the same way (default: unseeded)\n"
         "  --state-hash F    headless: write one line per frame to F: the frame, the level\n"
         "                    index, the game state, the head count and a hash of what\n"
         "                    decides play\n";
}

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the current option and moves `i` onto it, so the loop does not read
    // it again as an option. The next argument is taken whatever it looks like, even with leading
    // dashes. The pointer refers into `args`; null means the line ended too early and `error` is
    // already set.
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      // The bare form leaves the mode as it is, "best" unless an earlier --autoplay=MODE changed
      // it.
      o.autoplay = true;
    } else if (a.rfind("--autoplay=", 0) == 0) {
      o.autoplay = true;
      // Searching back from position 0 can match only at the start, so the test above is a prefix
      // test. The prefix has 11 characters, so "--autoplay=worst" leaves "worst". The name itself
      // is not checked here: the player's factory gets it in Session::Boot and can refuse it.
      o.autoplayMode = a.substr(std::string("--autoplay=").size());
      if (o.autoplayMode.empty()) {
        error = "--autoplay= expects a mode, e.g. --autoplay=worst";
        return std::nullopt;
      }
    } else if (a == "--funnel") {
      o.funnel = true;
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--out") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      o.outDir = *v;
    } else if (a == "--tester") {
      o.tester = true;
    } else if (a == "--ads") {
      const std::string* v = value("a backend name");
      if (!v) return std::nullopt;
      if (*v != "debug") {
        error = "--ads expects debug (the only advert backend), got '" + *v + "'";
        return std::nullopt;
      }
      o.ads = *v;
    } else if (a == "--safe-area") {
      const std::string* v = value("L,T,R,B");
      if (!v) return std::nullopt;
      // Parsed into a local first, so that the optional is set only from four good values.
      std::array<float, 4> insets{};
      if (!ParseInsets(*v, insets)) {
        error = "--safe-area expects L,T,R,B: four pixel counts >= 0, got '" + *v + "'";
        return std::nullopt;
      }
      o.safeArea = insets;
    } else if (a == "--seed") {
      const std::string* v = value("a number");
      if (!v) return std::nullopt;
      // The unsigned 32-bit type sets the range: 4294967296 and "-1" both fail in ParseInt. The
      // field is an optional because 0 is a valid seed and must differ from no seed.
      std::uint32_t seed = 0;
      if (!ParseInt(*v, seed)) {
        error = "--seed expects a whole number from 0 to 4294967295, got '" + *v + "'";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--state-hash") {
      const std::string* v = value("a file");
      if (!v) return std::nullopt;
      o.stateHash = *v;
    } else if (a == "--help" || a == "-h") {
      // Only a flag: parsing goes on, so a bad option later in the line still gives an error,
      // which main reports instead of the help.
      o.help = true;
    } else if (a == "--scene") {
      const std::string* v = value("a scene name");
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--frames") {
      const std::string* v = value("a number of frames");
      if (!v) return std::nullopt;
      // Parsing straight into the field is fine because a failure discards the whole Options. 0 is
      // accepted and means a run without a frame, while the default -1 means no limit.
      if (!ParseInt(*v, o.frames) || o.frames < 0) {
        error = "--frames expects a whole number >= 0, got '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--frame-time") {
      const std::string* v = value("seconds");
      if (!v) return std::nullopt;
      char* end = nullptr;
      float t = std::strtof(v->c_str(), &end);
      // A frame shorter than a millisecond would let a run go on for ever in game time.
      if (end != v->c_str() + v->size() || !std::isfinite(t) || t < 0.001f || t > 1) {
        error = "--frame-time expects seconds from 0.001 to 1, got '" + *v + "'";
        return std::nullopt;
      }
      o.frameTime = t;
    } else if (a == "--input") {
      const std::string* v = value("a file");
      if (!v) return std::nullopt;
      o.input = *v;
    } else if (a == "--data-dir") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--assets") {
      const std::string* v = value("a folder");
      if (!v) return std::nullopt;
      o.assetsDir = *v;
    } else if (a == "--screenshot") {
      const std::string* v = value("a file");
      if (!v) return std::nullopt;
      o.screenshot = *v;
    } else if (a == "--levels") {
      const std::string* v = value("a range A-B");
      if (!v) return std::nullopt;
      // The first dash splits the range: "3-7" gives 3 and 7, and "3-3" is a single level. "-1-4"
      // splits at position 0, which leaves an empty first number that ParseInt refuses. The
      // missing dash is tested first, since the substr calls rely on a real position.
      size_t dash = v->find('-');
      if (dash == std::string::npos || !ParseInt(v->substr(0, dash), o.levelFrom) ||
          !ParseInt(v->substr(dash + 1), o.levelTo) || o.levelFrom < 0 || o.levelTo < o.levelFrom) {
        error = "--levels expects A-B with 0 <= A <= B, got '" + *v + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // An accepted range starts at 0 or more, so levelFrom >= 0 means --levels was given.
  if (o.levelFrom >= 0 && !o.autoplay && !o.report) {
    error = "--levels plays levels with the built-in player: add --autoplay or --report";
    return std::nullopt;
  }
  // Each flag counts as 0 or 1, so a sum of 2 or 3 means that runs were mixed.
  if (int(o.funnel) + int(o.report) + int(o.autoplay) > 1) {
    error = "--funnel, --report and --autoplay are separate runs: choose one";
    return std::nullopt;
  }
  if (!o.outDir.empty() && !o.funnel && !o.report) {
    error = "--out names the folder of --report or --funnel: add one of them";
    return std::nullopt;
  }
  // Even --frames 0 counts as given here, because only the default is negative.
  if ((o.funnel || o.report) && (!o.input.empty() || !o.scene.empty() || o.frames >= 0)) {
    error = "--report and --funnel take no --input, --scene or --frames";
    return std::nullopt;
  }
  if ((o.funnel || o.report) && !o.stateHash.empty()) {
    error = "--state-hash writes the frames of one run: not with --report or --funnel";
    return std::nullopt;
  }
  // The report's player drives the headless front-end only.
  if (o.report) o.headless = true;
  // The player sets the engine's input source itself, so a script would compete with it for the
  // same place.
  if (o.autoplay && !o.input.empty()) {
    error = "--autoplay and --input both drive the input: choose one";
    return std::nullopt;
  }
  // The built-in player drives the headless front-end only.
  if (o.autoplay) o.headless = true;
  return o;
}

}  // namespace app
