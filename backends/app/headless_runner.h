// The headless front-end: no window, a fixed frame time, input from a script. Used by tests,
// benchmarks, CI and the autoplay runs.
#pragma once

#include <vector>

#include "backends/app/command_line.h"
#include "platform/engine/autoplay_hook.h"

namespace app {

// Returns the process exit code: 0 on success, 1 when the run could not start (bad scene, bad
// input file), with the reason printed. With --autoplay and `records`, the levels the player
// played are added to `records`.
int RunHeadless(const Options& options,
                std::vector<platform::AutoplayLevelRecord>* records = nullptr);

}  // namespace app
