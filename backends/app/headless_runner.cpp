/*
 * Runs the engine without a window from set-up to exit status. The order of set-up matters: scenes
 * are registered and the input source or built-in player is in place before the first scene loads.
 * The loop then steps the engine by the same frame time until the frame limit, a quit request or
 * the end of the player's levels. Afterwards the results are gathered while the engine is still
 * up: player status and records, screenshot, and whether progress was stored. Failures at that
 * stage set the status to 1 but do not stop the remaining steps, so one run can report several of
 * them.
 */
#include "backends/app/headless_runner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "backends/showcase/demo_scene.h"
#include "platform/base/clock.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/autoplay_hook.h"
#include "platform/engine/startup.h"
#include "platform/base/data_dir.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "backends/showcase/crowd_scene.h"
#include "backends/render/screenshot.h"
#include "platform/engine/engine.h"
#include "platform/services/haptics.h"
#include "platform/services/stored_settings.h"

namespace app {

namespace {

// Haptics of an autoplay run: counted for the summary instead of a log line per pulse.
class CountedHaptics final : public platform::Haptics {
 public:
  // The enum value is used directly as the index, so counts_ needs a slot for each pattern that
  // can be played.
  void Play(platform::HapticPattern pattern) override { ++counts_[static_cast<int>(pattern)]; }
  int Count(platform::HapticPattern pattern) const { return counts_[static_cast<int>(pattern)]; }

 private:
  int counts_[2] = {};
};

// The game's built-in player for the run, or null with the reason printed.
std::unique_ptr<platform::AutoplayDriver> MakeAutoplay(platform::Engine& engine,
                                                       const Options& options, bool authoredOnly) {
  // Both failures, no registered factory and a factory that refuses the request, come back as null
  // with the message already printed, so the caller only has to return its error code.
  const platform::AutoplayFactory* factory = platform::RegisteredAutoplay();
  if (!factory) {
    std::fprintf(stderr, "throng: --autoplay: this program has no built-in player\n");
    return nullptr;
  }
  platform::AutoplayRequest request;
  request.mode = options.autoplayMode;
  request.levelFrom = options.levelFrom;
  request.levelTo = options.levelTo;
  request.authoredOnly = authoredOnly;
  // Flushed after each line so that progress shows during a long run even when the output goes to
  // a pipe or a file, where stdout is usually buffered in blocks.
  request.report = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  std::string error;
  std::unique_ptr<platform::AutoplayDriver> driver = (*factory)(engine, request, error);
  if (!driver) std::fprintf(stderr, "throng: --autoplay: %s\n", error.c_str());
  return driver;
}

}  // namespace

int RunHeadless(const Options& options, std::vector<platform::AutoplayLevelRecord>* records) {
  // A folder given with --data-dir wins even for an autoplay run; the "autoplay" subfolder is used
  // only when none was named.
  platform::EngineConfig config;
  // Autoplay runs keep their progress and analytics apart from the player's own.
  config.dataDir = !options.dataDir.empty() ? options.dataDir
                   : options.autoplay       ? platform::DefaultDataDir() / "autoplay"
                                            : platform::DefaultDataDir();
  config.assetsDir = options.assetsDir.empty() ? std::filesystem::path(THRONG_SOURCE_DIR "/assets")
                                               : options.assetsDir;
  std::error_code ec;
  // A folder that already exists is not an error here. The error_code overload keeps a failure
  // from throwing, so it can be reported with the path.
  std::filesystem::create_directories(config.dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "throng: cannot create the data folder %s: %s\n",
                 config.dataDir.string().c_str(), ec.message().c_str());
    return 1;
  }

  platform::Engine engine(config);
  platform::RegisterContentScenes(engine);
  RegisterDemoScene(engine);
  platform::RegisterCrowdScenes(engine);
  platform::RunStartupSteps(engine);

  if (!options.input.empty()) {
    try {
      engine.input().SetSource(platform::ScriptedInputSource::Load(options.input));
    } catch (const platform::ContentError& e) {
      std::fprintf(stderr, "throng: %s\n", e.what());
      return 1;
    }
  }

  // Made before the scene loads: the player sets the input source and the level to start on.
  std::unique_ptr<platform::AutoplayDriver> autoplay;
  // Stays null without autoplay, which also decides at the end whether the haptics line is
  // printed. It is a plain pointer into an object handed to the engine, so that object must live
  // until the counts are read after Shutdown.
  CountedHaptics* haptics = nullptr;
  if (options.autoplay) {
    // A run that reports its records (the level report) names each authored level once.
    if (!(autoplay = MakeAutoplay(engine, options, records != nullptr))) return 1;
    auto counted = std::make_unique<CountedHaptics>();
    haptics = counted.get();
    engine.SetHaptics(std::move(counted));
  }

  const std::string scene = options.scene.empty() ? "Main" : options.scene;
  if (!engine.scenes().LoadScene(scene)) {
    std::fprintf(stderr, "throng: the scene '%s' could not be loaded (see the log above)\n",
                 scene.c_str());
    return 1;
  }

  int frame = 0;
  // Both end conditions are tested before a step, so "--frames 0" runs no frame at all and still
  // goes through the reporting below.
  while ((options.frames < 0 || frame < options.frames) && !engine.quitRequested()) {
    if (autoplay) {
      // Tested before BeforeFrame, so a finished player is not asked for more input and no extra
      // frame is stepped. BeforeFrame comes ahead of Step so that what the player decides can act
      // in that same frame.
      if (autoplay->Finished()) break;
      autoplay->BeforeFrame(options.frameTime);
    }
    engine.Step(options.frameTime);
    ++frame;
  }
  int status = 0;
  if (autoplay) {
    // The loop can also end through the frame limit or a quit request, so the player is asked
    // again. An unfinished run fails, whatever its levels gave so far.
    if (!autoplay->Finished()) {
      std::fprintf(stderr,
                   "throng: --autoplay: stopped after %d frames, before the levels were "
                   "played\n",
                   frame);
      status = 1;
    } else {
      status = autoplay->ExitStatus();
    }
    if (records) {
      // Records are appended even when the run stopped early, and those already in the caller's
      // vector are kept.
      std::vector<platform::AutoplayLevelRecord> played = autoplay->LevelRecords();
      records->insert(records->end(), played.begin(), played.end());
    }
  }
  // What the camera sees after the last frame (the renderer draws offscreen).
  if (!options.screenshot.empty()) {
    // Drawn before Shutdown, while the scene is still loaded. A failure replaces the player's
    // status with 1; a success leaves it as it was.
    std::string error;
    if (platform::RenderScreenshot(engine, options.screenshot, error)) {
      std::printf("screenshot: %s\n", options.screenshot.string().c_str());
    } else {
      std::fprintf(stderr, "throng: screenshot not written: %s\n", error.c_str());
      status = 1;
    }
  }
  // A run whose progress stayed in memory did not do what was asked; the warning said why.
  if (engine.settings().unsaved()) {
    std::fprintf(stderr, "throng: progress could not be stored in %s\n",
                 engine.settings().file().string().c_str());
    status = 1;
  }
  engine.Shutdown();
  // The player is released after Shutdown but before the engine object goes. The early returns
  // keep that last order too, since the player is declared after the engine and so is destroyed
  // first.
  autoplay.reset();
  std::printf("headless run: %d frames, %.2f s of game time\n", frame,
              static_cast<double>(engine.clock().time()));
  if (haptics)
    std::printf("haptics: %d light, %d medium\n",
                haptics->Count(platform::HapticPattern::LightImpact),
                haptics->Count(platform::HapticPattern::MediumImpact));
  return status;
}

}  // namespace app
