#include "backends/app/headless_runner.h"

#include <chrono>
#include <cstdio>

#include "backends/app/session.h"
#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/services/haptics.h"

namespace app {

int RunHeadless(const Options& options, std::vector<platform::AutoplayLevelRecord>* records) {
  Session session;
  FrontEnd frontEnd;
  frontEnd.name = "Headless";
  frontEnd.assetsDir = THRONG_SOURCE_DIR "/assets";
  frontEnd.reportsLevels = records != nullptr;
  // A headless run simulates its frames at a fixed frame time, much faster than they would take:
  // its wall clock starts at the real time and then moves with the frames run, so that what is
  // paced by the wall clock (the gap between adverts) goes as it would for a player.
  frontEnd.prepare = [](platform::Engine& engine) {
    platform::Clock* clock = &engine.clock();
    const platform::Clock::WallTime start = std::chrono::system_clock::now();
    clock->SetWallClockSource([clock, start] {
      return start + std::chrono::duration_cast<platform::Clock::WallTime::duration>(
                         std::chrono::duration<double>(clock->unscaledTime()));
    });
  };
  if (!session.Boot(options, std::move(frontEnd))) return 1;
  while (session.Running()) session.Frame(options.frameTime);
  const int status = session.Finish();
  if (records)
    records->insert(records->end(), session.levelRecords().begin(), session.levelRecords().end());
  std::printf("headless run: %d frames, %.2f s of game time\n", session.frames(),
              static_cast<double>(session.engine().clock().time()));
  if (session.HapticCount(platform::HapticPattern::LightImpact) >= 0)
    std::printf("haptics: %d light, %d medium\n",
                session.HapticCount(platform::HapticPattern::LightImpact),
                session.HapticCount(platform::HapticPattern::MediumImpact));
  return status;
}

}  // namespace app
