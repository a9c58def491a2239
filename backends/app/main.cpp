// Entry point of the throng program: parses the options and hands over to a front-end.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "backends/app/command_line.h"
#include "backends/app/headless_runner.h"
#include "backends/app/report_runner.h"
#if defined(__EMSCRIPTEN__) && !defined(THRONG_NODE)
#include "backends/app/web_front_end.h"
#elif !defined(__EMSCRIPTEN__)
#include "backends/app/desktop_window.h"
#endif

int main(int argc, char** argv) {
#ifndef __EMSCRIPTEN__
  // Past a file-size limit a write fails (and is reported) instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<app::Options> options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "throng: %s\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (options->help) {
    std::fputs(app::Usage(), stdout);
    return 0;
  }
  if (options->funnel) return app::RunFunnel(*options);
#if defined(__EMSCRIPTEN__) && !defined(THRONG_NODE)
  return app::RunWeb(*options);
#elif defined(__EMSCRIPTEN__)
  // The build for node: headless runs only, as there is no window to open.
  if (options->report) return app::RunReport(*options);
  return app::RunHeadless(*options);
#else
  if (options->report) return app::RunReport(*options);
  if (options->headless) return app::RunHeadless(*options);
  if (app::DisplayAvailable()) return app::RunDesktop(*options);
  std::fprintf(stderr,
               "throng: no display (DISPLAY and WAYLAND_DISPLAY are unset): running headless\n");
  return app::RunHeadless(*options);
#endif
}
