// The headless front-end: no window, a fixed frame time, input from a script. Used by tests,
// benchmarks, CI and the autoplay runs.
#pragma once

#include "backends/app/command_line.h"

namespace app {

// Returns the process exit code: 0 on success, 1 when the run could not start (bad scene, bad
// input file), with the reason printed.
int RunHeadless(const Options& options);

}  // namespace app
