// The per-user data folder by the XDG convention.
#include "platform/base/data_dir.h"

#include <cstdlib>

namespace platform {

std::filesystem::path DefaultDataDir() {
#if defined(__EMSCRIPTEN__)
  return "/persistent";
#else
  // The XDG convention ignores a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "throng";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "throng";
  }
  return "throng-data";
#endif
}

}  // namespace platform
