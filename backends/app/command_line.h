// The program's options, parsed from argv. Parsing never exits: errors come back as text so that
// main can print them with the usage.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::string scene;  // empty: the game's main scene
  int frames = -1;    // -1: until the scene asks to quit
  float frameTime = 1.0f / 60.0f;
  std::filesystem::path input;      // scripted input, empty for none
  std::filesystem::path dataDir;    // empty: the user's data folder
  std::filesystem::path assetsDir;  // empty: the shipped assets
  bool autoplay = false;
  std::string autoplayMode = "best";  // --autoplay=MODE; the game's player checks the name
  int levelFrom = -1, levelTo = -1;   // --levels A-B
  std::filesystem::path screenshot;
  bool funnel = false;           // --funnel: the analytics funnel of --data-dir
  bool report = false;           // --report: the level report of the built-in player
  std::filesystem::path outDir;  // --out DIR: where --funnel and --report write (default: .)
  bool tester = false;           // --tester: a tester build
  std::string ads;               // --ads NAME: the advert backend to attach ("debug"); empty: none
  // --safe-area L,T,R,B: pixels of the screen's left, top, right and bottom edges that are not
  // safe to draw on (to try a phone's notch on the desktop); none: the whole screen.
  std::optional<std::array<float, 4>> safeArea;
  // --seed N: every source of randomness starts from N, so that a run repeats; none: each
  // source seeds itself from the clock and the system's entropy.
  std::optional<std::uint32_t> seed;
  // --state-hash FILE: headless, one line per frame with a hash of the game's state.
  std::filesystem::path stateHash;
  bool help = false;
};

// Returns the options, or nullopt with `error` naming the bad option.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace app
