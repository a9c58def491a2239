// Autoplay: the built-in player of the headless runs. It plays the game through its real input
// path only, pushing pointer events into a queued input source that it sets on the engine: a
// press on the title screen to start, sideways drags toward the lane its route choice names
// (autoplay_route.h), and a tap on the continue control of the end screens. It reads the game to
// decide (state, crowd position and head count, the level's gates, blocks and idle characters)
// and never calls into the crowd. Between levels it uses the game manager's debug jump when the
// next index to play is not the one the game would load.
//
// It plays the level indices [levelFrom, levelTo] in one run and reports one line per level
// ("level 3: won, head count 27, 31.4 s (Level_04)"), then a summary line. Driven before every
// frame by the headless front-end (through platform/engine/autoplay_hook.h) or by a test; it must be
// made before the main scene loads, and it borrows the engine for its whole life.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/autoplay/autoplay_route.h"
#include "platform/engine/autoplay_hook.h"

namespace platform {
class Engine;
class QueuedInputSource;
}  // namespace platform

struct AutoplayResult {
  int index = 0;        // level index played
  std::string levelId;  // the level data's id ("Level_04")
  bool won = false;
  int headCount = 0;  // at the end of the level (1 after a loss)
  float seconds = 0;  // game time from the start of play to the end of the level
  int margin = -1;    // see platform::AutoplayLevelRecord
  // (distance, head count) along the level; empty unless the player keeps curves
  std::vector<std::pair<float, int>> curve;
};

class Autoplay : public platform::AutoplayDriver {
 public:
  // levelFrom < 0 plays every authored level once, from index 0; levelTo < 0 plays up to the last
  // authored level. Stores levelFrom as the level to load, and sets its own input source.
  Autoplay(platform::Engine& pEngine, AutoplayMode pMode, int pLevelFrom, int pLevelTo,
           std::function<void(const std::string&)> pReport = nullptr);

  void BeforeFrame(float pFrameTime) override;
  bool Finished() const override { return _phase == Phase::Done; }
  int ExitStatus() const override { return _failed ? 1 : 0; }
  std::vector<platform::AutoplayLevelRecord> LevelRecords() const override;

  // ---- Tuning ----
  // Game seconds a level may last, or an end screen may wait, before the player gives up.
  float levelTimeLimit = 240.0f;
  float screenTimeLimit = 15.0f;
  // Real seconds a level, from its title screen to the next one, may take before the player gives
  // up, whatever the frame time: a game clock that barely moves cannot keep a run going.
  float wallClockLimit = 600.0f;
  // Lateral speed the player drags at, world units per second, and how fast it closes the gap.
  float steerSpeed = 15.0f;
  float steerGain = 8.0f;
  // Fail, before playing, a range that goes past the last authored level.
  bool authoredOnly = false;
  // Keep each level's curve in its result; without it the results stay a few numbers a level.
  bool keepCurves = false;

  // ---- Readings ----
  const std::vector<AutoplayResult>& results() const { return _results; }
  // Why the run failed; empty while it did not.
  const std::string& failure() const { return _failure; }
  static std::string Line(const AutoplayResult& pResult);

 private:
  enum class Phase { Title, Playing, Ended, Done };

  void Title();
  void Playing(float pFrameTime);
  void Ended();
  // Closes an advert on screen as a player would; true while one is there.
  bool CloseAdvert();
  void Fail(const std::string& pWhy);
  void Report(const std::string& pLine);
  void Finish();

  // Pointer events, one per frame at most (the input shows one phase per frame).
  void Press(glm::vec2 pAt);
  void MoveTo(glm::vec2 pAt);
  void Release();
  float ScreenWidthOfView() const;
  void Steer(float pTargetX, float pFrameTime);
  // Follows the head count along the level for the curve and the margin.
  void Sample(float pDistance, int pHeadCount, int pFollowers);

  platform::Engine& _engine;
  platform::QueuedInputSource* _input = nullptr;  // owned by the engine's input
  AutoplayMode _mode;
  int _levelFrom, _levelTo;
  int _index;
  std::function<void(const std::string&)> _report;
  std::vector<AutoplayResult> _results;

  Phase _phase = Phase::Title;
  std::chrono::steady_clock::time_point _levelWallStart = std::chrono::steady_clock::now();
  bool _failed = false;
  std::string _failure;
  float _phaseStart = 0;  // game time the phase began
  bool _down = false;
  glm::vec2 _pointer{0.0f};
  // The level root that ended (0: none yet); the next level is one with another root.
  uint64_t _endedLevelObject = 0;
  float _playStart = -1;  // game time the level entered InGame (-1: not yet)
  int _presses = 0;       // title presses made for the current level
  bool _closingAdvert = false;  // the press on an advert's close control is down
  // The level being played: its start line, curve and margin so far.
  float _startZ = 0;
  std::vector<std::pair<float, int>> _curve;
  int _margin = -1;
  int _lastFollowers = -1;
  bool _sizeChanging = false;
  // The gates, block rows and characters of the level being played, read once per level.
  LevelContents _levelContents;
};
