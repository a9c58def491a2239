// The headless front-end: no window, a fixed frame time, input from a script. Used by tests,
// benchmarks, CI and the autoplay runs.
#pragma once

#include <vector>

#include "backends/app/command_line.h"
#include "platform/engine/autoplay_hook.h"

namespace app {

// Runs a session (session.h) frame after frame at the fixed frame time and prints what the run
// did. Returns the process exit code: 0 on success, 1 when the run could not start (a data folder
// that cannot be made, a bad scene, a bad input file) or did not end well, with the reason
// printed. With --autoplay and `records`, the player plays each authored level once and the
// levels it played are added to `records`.
int RunHeadless(const Options& options,
                std::vector<platform::AutoplayLevelRecord>* records = nullptr);

}  // namespace app
