/*
 * Runs the engine without a window: it prepares the folders, registers the scenes, runs the
 * start-up steps, loads one scene and steps it with a fixed frame time. The order matters, because
 * a scene can be loaded by name only once it is registered, and the start-up steps are meant to
 * come before the first scene. The result is the process status: 1 when set-up, loading or the
 * screenshot fails, otherwise 0.
 */
#include "platform/app/headless_runner.h"

#include <cstdio>

#include "platform/app/demo_scene.h"
#include "platform/clock.h"
#include "platform/content/scene_loader.h"
#include "platform/core/startup.h"
#include "platform/data_dir.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input_source.h"
#include "platform/json_io.h"
#include "platform/log.h"
#include "platform/render/crowd_scene.h"
#include "platform/render/screenshot.h"
#include "platform/scene/engine.h"

namespace app {

int RunHeadless(const Options& options) {
  platform::EngineConfig config;
  config.dataDir = options.dataDir.empty() ? platform::DefaultDataDir() : options.dataDir;
  config.assetsDir = options.assetsDir.empty() ? std::filesystem::path(THRONG_SOURCE_DIR "/assets")
                                               : options.assetsDir;
  std::error_code ec;
  // A folder that already exists is no error here; ec is set only when the folder cannot be made.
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
      // The script is installed before the scene loads, so the first frame already reads its input
      // from it.
      engine.input().SetSource(platform::ScriptedInputSource::Load(options.input));
    } catch (const platform::ContentError& e) {
      std::fprintf(stderr, "throng: %s\n", e.what());
      return 1;
    }
  }

  const std::string scene = options.scene.empty() ? "Main" : options.scene;
  if (!engine.scenes().LoadScene(scene)) {
    std::fprintf(stderr, "throng: the scene '%s' could not be loaded (see the log above)\n",
                 scene.c_str());
    return 1;
  }

  int frame = 0;
  // A negative frame count means no limit, so the run then lasts until something calls Quit, as
  // the demo's gate does. A count of 0 loads the scene but steps nothing. With a frame time of
  // 0.02, 150 frames feed the engine 3 seconds.
  while ((options.frames < 0 || frame < options.frames) && !engine.quitRequested()) {
    engine.Step(options.frameTime);
    ++frame;
  }
  // What the camera sees after the last frame (the renderer draws offscreen).
  int status = 0;
  // A failed screenshot only changes the status, so the engine is still shut down and the summary
  // still printed.
  if (!options.screenshot.empty()) {
    std::string error;
    if (platform::RenderScreenshot(engine, options.screenshot, error)) {
      std::printf("screenshot: %s\n", options.screenshot.string().c_str());
    } else {
      std::fprintf(stderr, "throng: screenshot not written: %s\n", error.c_str());
      status = 1;
    }
  }
  // Comes after the screenshot, which needs the scene still in place. The engine object itself
  // lives until the return, so its clock can be read below.
  engine.Shutdown();
  std::printf("headless run: %d frames, %.2f s of game time\n", frame,
              static_cast<double>(engine.clock().time()));
  return status;
}

}  // namespace app
