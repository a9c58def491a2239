// The hook through which a game layer offers a built-in player to the headless front-end, which
// knows nothing of the game: the game registers one factory statically (as start-up steps are
// registered); the front-end asks it for a driver when a run is started with --autoplay and calls
// the driver before every frame until it has finished.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;

// What the command line asked of the player.
struct AutoplayRequest {
  std::string mode = "best";         // the player's way of choosing ("best", "worst", ...)
  int levelFrom = -1, levelTo = -1;  // level indices to play; -1: the player's own choice
  // Refuse indices past the authored levels (which a looping sequence would otherwise map
  // back onto authored ones): reports name each authored level once.
  bool authoredOnly = false;
  // Keep each level's head-count curve in its record (the reports draw them); without it a run of
  // many levels keeps only a few numbers per level.
  bool keepCurves = false;
  // Receives the player's report, one line at a time, without the line break.
  std::function<void(const std::string&)> report;
};

// One level as the player played it, for reports.
struct AutoplayLevelRecord {
  int index = 0;
  std::string levelId;  // the authored level played ("Level_04")
  bool won = false;
  int headCount = 0;  // at the end of the level
  float seconds = 0;  // game time from the start of play to the end
  // The fewest followers the crowd kept once a change of its size had settled (after a gate, a
  // pickup, a block row); 0 for a level lost at a block; -1 when its size never changed.
  int margin = -1;
  // (distance travelled from the start line, head count) along the level, a point each unit of
  // distance and at each change of the head count.
  std::vector<std::pair<float, int>> curve;  // empty unless the request kept curves
};

class AutoplayDriver {
 public:
  virtual ~AutoplayDriver() = default;
  // Called before each frame with the frame time about to be stepped: reads the game and queues
  // the input of that frame.
  virtual void BeforeFrame(float frameTime) = 0;
  virtual bool Finished() const = 0;
  // 0 when every level asked for was played to its end (won or lost), 1 when the player could not
  // play them (missing scene parts, a level that never ended, ...), with the reason reported.
  virtual int ExitStatus() const = 0;
  // The levels played so far, in order.
  virtual std::vector<AutoplayLevelRecord> LevelRecords() const = 0;
};

// Makes the driver for `engine`, called after the start-up steps and before the first scene
// loads (so the driver may set stored settings and the input source). Returns null with `error`
// set for a request it cannot serve (an unknown mode).
using AutoplayFactory = std::function<std::unique_ptr<AutoplayDriver>(
    Engine& engine, const AutoplayRequest& request, std::string& error)>;

// One factory per program; a later registration replaces the earlier one. Returns true so it can
// initialise a static in the registering .cpp.
bool RegisterAutoplay(AutoplayFactory factory);
// The registered factory, or null when no layer offers a player.
const AutoplayFactory* RegisteredAutoplay();

}  // namespace platform
