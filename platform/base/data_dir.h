// Where the app keeps its files between runs (settings, saves, analytics logs).
#pragma once

#include <filesystem>

namespace platform {

// $XDG_DATA_HOME/throng, else $HOME/.local/share/throng, else "throng-data" in the working
// folder; "/persistent" in the browser. Only computes the path: creates nothing.
std::filesystem::path DefaultDataDir();

}  // namespace platform
