// The browser front-end (Emscripten, WebGL2): draws into the page's #canvas at the device's pixel
// ratio, turns its touches and mouse into the engine's pointer events, keeps the stored settings
// in the page's local storage, plays haptics through navigator.vibrate where it exists, and
// answers the page's read-only hook (window.throng, see web/index.html) through the exported
// functions below. Frames follow requestAnimationFrame.
#pragma once

#include "backends/app/command_line.h"

namespace app {

// Starts the engine and the frame loop; returns to the browser's event loop at once (the page
// keeps running). Returns 1 when the renderer or the first scene cannot start (the reason is
// printed and shown on the page).
int RunWeb(const Options& options);

}  // namespace app

extern "C" {
// The game's published values (platform/services/state_probe.h) as JSON. Valid until the next call.
const char* throng_state_json();
// The last frame's figures: {"frames", "drawCalls", "characters", "frameMs", "width", "height"}.
const char* throng_stats_json();
// Runs a tester command ({"type", "method", "args"}, platform/engine/tester_command.h) in a tester
// build; answers {"called": N} or {"error": "..."}. Valid until the next call.
const char* throng_tester_command(const char* command);
}
