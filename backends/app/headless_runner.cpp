#include "backends/app/headless_runner.h"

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
