// The program's two reading runs: --report (the built-in player over the levels, in best and
// worst mode, written as a page and a JSON file) and --funnel (the analytics files of one or many
// data folders, printed and written as a page). Files are written atomically into --out.
#pragma once

#include "backends/app/command_line.h"

namespace app {

// Both return the process exit code: 0 when everything was read and written, 1 with one line
// saying why otherwise (nothing is left half-written).
int RunFunnel(const Options& options);
int RunReport(const Options& options);

}  // namespace app
