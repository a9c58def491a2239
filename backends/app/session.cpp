/*
 * Carries one run of the game from start to exit code, the same way for each front-end. Boot
 * builds the engine, input, optional player and optional renderer, then loads the first scene. The
 * front-end calls Frame while Running holds, then Finish once to gather failures and shut the
 * engine down. Failures after Boot do not stop the run at once but go into the status that Finish
 * returns.
 */
#include "backends/app/session.h"

#include <cstdio>
#include <system_error>

#include "backends/render/gles.h"
#include "backends/render/screenshot.h"
#include "backends/showcase/crowd_scene.h"
#include "backends/showcase/demo_scene.h"
#include "platform/base/clock.h"
#include "platform/base/data_dir.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/content/scene_loader.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/services/stored_settings.h"
#include "platform/engine/startup.h"
#include "platform/input/input.h"
#include "platform/input/queued_input_source.h"
#include "platform/input/scripted_input_source.h"
#include "platform/services/haptics.h"

namespace app {

// Haptics of an autoplay run: counted for the summary instead of a log line per pulse.
class Session::CountedHaptics final : public platform::Haptics {
 public:
  // The pattern's enum value is the index into the counters.
  void Play(platform::HapticPattern pattern) override { ++counts_[static_cast<int>(pattern)]; }
  int Count(platform::HapticPattern pattern) const { return counts_[static_cast<int>(pattern)]; }

 private:
  int counts_[2] = {};
};

Session::Session() = default;

// Finish has already dropped the player, so that reset matters when Boot failed midway. A drawing
// front-end must keep its GL context current until this has run, as RunDesktop does by ending the
// session's scope before it destroys the window.
Session::~Session() {
  // The player reads the engine to its last moment; the renderer's GL objects go before the
  // engine, as they came after it.
  autoplay_.reset();
  renderer_.reset();
}

// The result is false in each case, so Boot can report and leave in one statement.
bool Session::Fail(const std::string& message) {
  error_ = message;
  std::fprintf(stderr, "throng: %s\n", message.c_str());
  return false;
}

bool Session::Boot(const Options& options, FrontEnd frontEnd) {
  options_ = options;
  frontEnd_ = std::move(frontEnd);

  platform::EngineConfig config;
  // Autoplay runs keep their progress and analytics apart from the player's own.
  config.dataDir = !options.dataDir.empty() ? options.dataDir
                   : options.autoplay       ? platform::DefaultDataDir() / "autoplay"
                                            : platform::DefaultDataDir();
  config.assetsDir = options.assetsDir.empty() ? frontEnd_.assetsDir : options.assetsDir;
  config.tester = options.tester;
  config.ads = options.ads;
  std::error_code ec;
  std::filesystem::create_directories(config.dataDir, ec);
  // Catches a path that exists but is a file, in case create_directories reported no error for it.
  if (!ec && !std::filesystem::is_directory(config.dataDir, ec))
    ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    return Fail("cannot create the data folder " + config.dataDir.string() + ": " + ec.message());
  }

  engine_ = std::make_unique<platform::Engine>(config);
  platform::Engine& engine = *engine_;
  // Runs before the startup steps and the first scene, so both find the front-end's screen size,
  // sound or wall clock in place.
  if (frontEnd_.prepare) frontEnd_.prepare(engine);
  if (options.safeArea) {
    const auto& [left, top, right, bottom] = *options.safeArea;
    engine.screen().SetSafeAreaInsets(left, top, right, bottom);
  }
  platform::RegisterContentScenes(engine);
  RegisterDemoScene(engine);
  platform::RegisterCrowdScenes(engine);
  platform::RunStartupSteps(engine);

  auto queue = std::make_unique<platform::QueuedInputSource>();
  // The plain pointer is taken before the move below empties `queue`.
  queue_ = queue.get();
  if (!options.input.empty()) {
    try {
      engine.input().SetSource(platform::ScriptedInputSource::Load(options.input));
    } catch (const platform::ContentError& e) {
      return Fail(e.what());
    }
    // With a script as the source the engine does not take the queue, so the session keeps it
    // alive for queue_.
    ownQueue_ = std::move(queue);
  } else {
    engine.input().SetSource(std::move(queue));
  }

  // Made before the scene loads: the player sets the input source and the level to start on.
  if (options.autoplay) {
    const platform::AutoplayFactory* factory = platform::RegisteredAutoplay();
    if (!factory) return Fail("--autoplay: this program has no built-in player");
    platform::AutoplayRequest request;
    request.mode = options.autoplayMode;
    request.levelFrom = options.levelFrom;
    request.levelTo = options.levelTo;
    // RunHeadless sets reportsLevels only when its caller passed a vector for the level records.
    request.authoredOnly = frontEnd_.reportsLevels;
    request.keepCurves = frontEnd_.reportsLevels;
    request.report = [](const std::string& line) {
      std::printf("%s\n", line.c_str());
      // Shows each line at once even when stdout is a pipe, which would otherwise hold the output
      // back in a buffer.
      std::fflush(stdout);
    };
    std::string error;
    autoplay_ = (*factory)(engine, request, error);
    if (!autoplay_) return Fail("--autoplay: " + error);
    auto counted = std::make_unique<CountedHaptics>();
    // Kept for HapticCount, while ownership goes to the engine.
    haptics_ = counted.get();
    engine.SetHaptics(std::move(counted));
  }

  if (frontEnd_.draws) {
    // Needs a current GL context, so the front-end must have made one before Boot.
    renderer_ = std::make_unique<platform::SceneRenderer>();
    std::string error;
    if (!renderer_->Initialize(config.assetsDir, error))
      return Fail("the renderer cannot start: " + error);
    platform::Log::Message("[" + frontEnd_.name + "] " + platform::DescribeGlContext());
  }

  const std::string scene = options.scene.empty() ? "Main" : options.scene;
  // Comes last, so the scene loads with input, player and renderer already set up.
  if (!engine.scenes().LoadScene(scene))
    return Fail("the scene '" + scene + "' could not be loaded (see the log above)");
  return true;
}

// With --frames 0 this is false straight after Boot and no frame runs. It stays false after
// Finish.
bool Session::Running() const {
  if (!engine_ || finished_ || engine_->quitRequested()) return false;
  if (options_.frames >= 0 && frames_ >= options_.frames) return false;
  return !(autoplay_ && autoplay_->Finished());
}

void Session::Frame(float dt, int width, int height) {
  // The player acts before the step, so that this same step can see its input.
  if (autoplay_) autoplay_->BeforeFrame(dt);
  engine_->Step(dt);
  ++frames_;
  // A minimised window can have a size of 0; the game still steps and the frame still counts, but
  // nothing is drawn. Headless runs pass no size and have no renderer.
  if (!renderer_ || width <= 0 || height <= 0) return;
  stats_ = renderer_->Render(*engine_, width, height);
  // The frame just drawn, before it is presented, when it is the run's last.
  if (!Running() && !options_.screenshot.empty()) {
    std::string error;
    if (platform::WriteFramebufferPng(options_.screenshot, width, height, error)) {
      std::printf("screenshot: %s\n", options_.screenshot.string().c_str());
    } else {
      std::fprintf(stderr, "throng: screenshot not written: %s\n", error.c_str());
      status_ = 1;
    }
  }
}

int Session::Finish() {
  // A second call returns the same status without repeating the work. So does a call after a Boot
  // that failed before the engine was made.
  if (finished_ || !engine_) return status_;
  finished_ = true;
  if (autoplay_) {
    if (!autoplay_->Finished()) {
      std::fprintf(stderr,
                   "throng: --autoplay: stopped after %d frames, before the levels were "
                   "played\n",
                   frames_);
      status_ = 1;
    } else if (const int played = autoplay_->ExitStatus(); played != 0) {
      // The player's own code is kept unless a later step fails, which replaces it with 1.
      status_ = played;
    }
    // Copied out now because the player is destroyed below, while RunHeadless reads the records
    // after Finish.
    records_ = autoplay_->LevelRecords();
  }
  // What the camera sees after the last frame, drawn offscreen by a front-end that drew nothing.
  if (!renderer_ && !options_.screenshot.empty()) {
    std::string error;
    if (platform::RenderScreenshot(*engine_, options_.screenshot, error)) {
      std::printf("screenshot: %s\n", options_.screenshot.string().c_str());
    } else {
      std::fprintf(stderr, "throng: screenshot not written: %s\n", error.c_str());
      status_ = 1;
    }
  }
  // A run whose progress stayed in memory did not do what was asked; the warning said why.
  if (engine_->settings().unsaved()) {
    std::fprintf(stderr, "throng: progress could not be stored in %s\n",
                 engine_->settings().file().string().c_str());
    status_ = 1;
  }
  // The screenshot and the settings check come before this because both need the running engine.
  // The engine object itself stays, since RunHeadless still reads its clock afterwards.
  engine_->Shutdown();
  autoplay_.reset();
  return status_;
}

// -1 means that nothing was counted because no player ran, and RunHeadless then leaves out its
// haptics line.
int Session::HapticCount(platform::HapticPattern pattern) const {
  return haptics_ ? haptics_->Count(pattern) : -1;
}

}  // namespace app
