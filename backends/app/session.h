// One run of the program, whichever front-end shows it. The session owns the start-up (the data
// folder, the engine, the content and showcase scenes, the start-up steps, the input, the built-in
// player, the renderer, the first scene, the run's seed) and the frame (the player's input, the
// engine's step, the drawing, the screenshot, the state hash). A front-end opens its window or canvas, calls Boot, then per frame
// polls its input into input(), calls Frame and presents; at the end it calls Finish and closes.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/app/command_line.h"
#include "backends/render/scene_renderer.h"
#include "platform/engine/autoplay_hook.h"

namespace platform {
class Engine;
class QueuedInputSource;
enum class HapticPattern;
}  // namespace platform

namespace app {

// What a front-end tells the session about itself.
struct FrontEnd {
  std::string name = "Headless";    // tags the front-end's log lines ("[Desktop] ...")
  std::filesystem::path assetsDir;  // the shipped content when --assets is not given
  // A GL context is current: the session makes a renderer and draws every frame into the bound
  // framebuffer. Otherwise nothing is drawn but the screenshot, offscreen, at the end.
  bool draws = false;
  // Called once the engine exists, before the start-up steps: the screen's size and dpi, the
  // haptics, touch support.
  std::function<void(platform::Engine&)> prepare;
  // The run feeds a report (the level report): the built-in player plays each authored level
  // once, and levelRecords() gives what it played.
  bool reportsLevels = false;
};

class Session {
 public:
  Session();
  // Destroy the session while the front-end's GL context is still current (the renderer's GL
  // objects go with it).
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // --- Start-up ---
  // False, with one line saying why printed ("throng: ...") and kept in error(), when the run
  // cannot start: a data folder that cannot be made, an input script that does not load, a
  // built-in player that cannot play, a renderer that cannot start, a first scene that does not
  // load. Pointer events come from the built-in player (--autoplay), else from the script
  // (--input), else from the front-end through input().
  bool Boot(const Options& options, FrontEnd frontEnd);
  const std::string& error() const { return error_; }

  // --- Frames ---
  // Whether another frame is due: not once the game has quit, --frames are done or the built-in
  // player has finished.
  bool Running() const;
  // One frame of `dt` seconds: the built-in player's input, the engine's step and, for a front-end
  // that draws, the drawing into the bound framebuffer (`width` by `height` pixels) and, on the
  // run's last frame, the screenshot. The front-end presents the frame afterwards.
  void Frame(float dt, int width = 0, int height = 0);
  // Ends the run: the screenshot of a front-end that does not draw (drawn offscreen), then
  // OnApplicationQuit. Returns the exit status: 0, or 1 when the built-in player did not play its
  // levels to their end or a screenshot was not written (the reason printed). Call once.
  int Finish();

  // --- What front-ends read and feed ---
  platform::Engine& engine() { return *engine_; }
  // The queue the front-end pushes pointer events into; owned by the engine's input. Events
  // pushed while a script or the built-in player drives the input go nowhere.
  platform::QueuedInputSource& input() { return *queue_; }
  int frames() const { return frames_; }
  const platform::RenderStats& stats() const { return stats_; }
  // Haptic pulses of a run with the built-in player, counted instead of played; -1 otherwise.
  int HapticCount(platform::HapticPattern pattern) const;
  // The levels the built-in player played, in order; complete once Finish has run.
  const std::vector<platform::AutoplayLevelRecord>& levelRecords() const { return records_; }

 private:
  bool Fail(const std::string& message);
  // With --state-hash: the line of the frame just stepped, kept until Finish writes the file.
  void HashFrame();

  class CountedHaptics;

  Options options_;
  FrontEnd frontEnd_;
  std::string error_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<platform::QueuedInputSource> ownQueue_;  // when the engine's input has another
  platform::QueuedInputSource* queue_ = nullptr;
  std::unique_ptr<platform::AutoplayDriver> autoplay_;
  CountedHaptics* haptics_ = nullptr;  // owned by the engine
  std::unique_ptr<platform::SceneRenderer> renderer_;
  platform::RenderStats stats_;
  std::vector<platform::AutoplayLevelRecord> records_;
  std::string stateHashLines_;  // --state-hash: one line per frame stepped
  int frames_ = 0;
  int status_ = 0;
  bool finished_ = false;
};

}  // namespace app
